# The commands for people; CMake does the building. PRESET=tsan or PRESET=asan adds sanitizers.
PRESET ?= default
BIN := build/$(PRESET)/bin

.PHONY: demo test build bench bench-dispatch bench-lookups bench-screens bench-print bench-verify \
  bench-invoices bench-advisory bench-post bench-statements bench-filing bench-purchases bench-purchase-filing bench-purchase-browse bench-seed bench-seed-lines bench-order-lines bench-order-filing bench-processing \
  configure

demo: configure
	cmake --build --preset $(PRESET) --target ombrix mkcompany dbtool sitescreens _wynzb zb zr zk zw quote job \
	  advisory statex1 _glnzr proc_zr compare_builds
	$(BIN)/ombrix --check
	if test -e demo/COMPANY.DB; then $(BIN)/mkcompany --screens demo; \
	else $(BIN)/mkcompany --demo demo; fi
	$(BIN)/dbtool info demo/COMPANY.DB
	$(BIN)/dbtool verify demo/COMPANY.DB
	$(BIN)/dbtool books demo/COMPANY.DB
	$(BIN)/dbtool books demo/COMPANY.DB ZB 1001
	$(BIN)/dbtool show demo/COMPANY.DB ZR SO1001
	$(BIN)/dbtool screens demo/CORVANTA.LIB
	$(BIN)/dbtool screen demo/CORVANTA.LIB ACCOUNTINGMENU
	$(BIN)/dbtool screen demo/COMPANY.DB CONTACT --loaded
	$(BIN)/ombrix --company demo --screen KEYDEMO --script tools/demo/keydemo.script
	OMBRIX_USER=CLERK $(BIN)/ombrix --company demo --screen LOOKUPS --script tools/demo/lookups.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen TIMETICKET \
	  --script tools/demo/timeticket_lines.script --png-dir demo
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen TIMETICKET \
	  --script tools/demo/timeticket_refusals.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen TIMETICKET \
	  --script tools/demo/timeticket_form.script
	rm -rf build/$(PRESET)/demo-time && cp -r demo build/$(PRESET)/demo-time
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-time \
	  --script tools/demo/timeticket_file.script
	$(BIN)/dbtool show build/$(PRESET)/demo-time/COMPANY.DB JOB J1001
	$(BIN)/dbtool show build/$(PRESET)/demo-time/COMPANY.DB TIMETICKET \
	  @$$($(BIN)/dbtool show build/$(PRESET)/demo-time/COMPANY.DB JOB J1001 | sed -n 's/^number 7.1 = //p')
	$(BIN)/dbtool show build/$(PRESET)/demo-time/COMPANY.DB GJ 3001
	$(BIN)/dbtool books build/$(PRESET)/demo-time/COMPANY.DB GJ 3001
	$(BIN)/dbtool books build/$(PRESET)/demo-time/COMPANY.DB
	$(BIN)/dbtool verify build/$(PRESET)/demo-time/COMPANY.DB
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen JOB --script tools/demo/job_start.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen JOB \
	  --script tools/demo/job_refusals.script
	rm -rf build/$(PRESET)/demo-job && cp -r demo build/$(PRESET)/demo-job
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-job --screen JOB \
	  --script tools/demo/job_new.script
	$(BIN)/dbtool show build/$(PRESET)/demo-job/COMPANY.DB JOB J1003
	$(BIN)/dbtool show build/$(PRESET)/demo-job/COMPANY.DB JOB M100
	$(BIN)/dbtool verify build/$(PRESET)/demo-job/COMPANY.DB
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZK \
	  --script tools/demo/purchase_header.script --png-dir demo
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen RECEIVER \
	  --script tools/demo/purchase_receiving.script --png-dir demo
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZK --script tools/demo/purchase_cash.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen RECEIVER \
	  --script tools/demo/receive_lines.script --png-dir demo
	$(BIN)/dbtool show demo/COMPANY.DB PO PO2001
	rm -rf build/$(PRESET)/demo-purchase && cp -r demo build/$(PRESET)/demo-purchase \
	  && rm -rf build/$(PRESET)/demo-purchase/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-purchase/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-purchase --script tools/demo/purchase_file.script
	$(BIN)/dbtool books build/$(PRESET)/demo-purchase/COMPANY.DB
	$(BIN)/dbtool books build/$(PRESET)/demo-purchase/COMPANY.DB ZK 5001
	$(BIN)/dbtool show build/$(PRESET)/demo-purchase/COMPANY.DB PO PO2001
	$(BIN)/dbtool show build/$(PRESET)/demo-purchase/COMPANY.DB INVENTORY SOY-220
	$(BIN)/dbtool show build/$(PRESET)/demo-purchase/COMPANY.DB INVENTORYAUX L2403
	vendor="$$($(BIN)/dbtool show build/$(PRESET)/demo-purchase/COMPANY.DB NAME V100 \
	  | sed -n 's/^number 2.1 = //p')"; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-purchase/COMPANY.DB VENDOR "@$$vendor"
	$(BIN)/dbtool verify build/$(PRESET)/demo-purchase/COMPANY.DB
	pdf="$$(ls build/$(PRESET)/demo-purchase/print/*.pdf)"; echo "$$pdf"; \
	  pdfinfo "$$pdf" | grep Pages; pdftotext -layout "$$pdf" -
	OMBRIX_USER=GUEST $(BIN)/ombrix --company demo --screen ZK --script tools/demo/purchase_guest.script
	$(BIN)/dbtool show demo/COMPANY.DB ZK 5000
	rm -rf demo-seed && $(BIN)/mkcompany --demo --seed demo-seed
	$(BIN)/dbtool verify demo-seed/COMPANY.DB
	$(BIN)/dbtool show demo-seed/COMPANY.DB ZR 7000
	OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo-seed --screen ZR \
	  --script tools/demo/seed_new.script
	OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo-seed --screen ZR \
	  --script tools/demo/seed_browse.script --png-dir demo-seed
	OMBRIX_SEED_EDITION=1 OMBRIX_USER=ORTEGA $(BIN)/ombrix --company demo-seed --screen ZR \
	  --script tools/demo/seed_salesman.script
	OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo-seed --screen ZR \
	  --script tools/demo/seed_lines.script --png-dir demo-seed
	rm -rf build/$(PRESET)/demo-seed-file && cp -r demo-seed build/$(PRESET)/demo-seed-file
	cd build/$(PRESET) && OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN ./bin/ombrix \
	  --company demo-seed-file --script ../../tools/demo/seed_file.script
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-file/COMPANY.DB ZR 7002
	cd build/$(PRESET) && OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN ./bin/ombrix \
	  --company demo-seed-file --script ../../tools/demo/seed_refile.script
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-file/COMPANY.DB ZR 7002
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-file/COMPANY.DB ZR 7000
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-file/COMPANY.DB INVENTORY SB-2950
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-file/COMPANY.DB SEEDLOT L601
	$(BIN)/dbtool verify build/$(PRESET)/demo-seed-file/COMPANY.DB
	rm -rf build/$(PRESET)/demo-seed-lines && cp -r demo-seed build/$(PRESET)/demo-seed-lines
	OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-seed-lines \
	  --screen ZR --script tools/demo/seed_quantities.script
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-lines/COMPANY.DB ZR 7002
	$(BIN)/dbtool verify build/$(PRESET)/demo-seed-lines/COMPANY.DB
	rm -rf build/$(PRESET)/demo-seed-copy
	$(BIN)/mkcompany --demo --seed --copy-sources build/$(PRESET)/demo-seed-copy
	OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-seed-copy \
	  --screen ZR --script tools/demo/seed_copy.script
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-copy/COMPANY.DB ZR 7002
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-copy/COMPANY.DB ZR CT-100
	$(BIN)/dbtool verify build/$(PRESET)/demo-seed-copy/COMPANY.DB
	$(BIN)/ombrix --company demo --script tools/demo/main_menu.script
	$(BIN)/ombrix --company demo --script tools/demo/contact.script
	$(BIN)/ombrix --company demo --screen KEYDEMO --script tools/demo/resize.script
	rm -rf build/$(PRESET)/demo-posting && cp -r demo build/$(PRESET)/demo-posting
	OMBRIX_USER=CLERK $(BIN)/ombrix --company build/$(PRESET)/demo-posting --screen LOOKUPS \
	  --script tools/demo/posting.script
	$(BIN)/dbtool show build/$(PRESET)/demo-posting/COMPANY.DB INVENTORY CORN-101
	$(BIN)/dbtool show build/$(PRESET)/demo-posting/COMPANY.DB INVENTORYAUX L2401
	OMBRIX_USER=CLERK $(BIN)/ombrix --company build/$(PRESET)/demo-posting \
	  --script tools/demo/posting_beside.script
	$(BIN)/dbtool show build/$(PRESET)/demo-posting/COMPANY.DB INVENTORY CORN-101
	$(BIN)/dbtool show build/$(PRESET)/demo-posting/COMPANY.DB INVENTORYAUX L2401
	OMBRIX_USER=SUPERVISOR $(BIN)/ombrix --company demo --script tools/demo/printers.script
	$(BIN)/dbtool printers demo/COMPANY.DB
	$(BIN)/ombrix --company demo --print-test "Office, PDF" tools/demo/printers.script \
	  > build/$(PRESET)/print-test.txt; status=$$?; cat build/$(PRESET)/print-test.txt; exit $$status
	pdftotext -layout "$$(sed -n 's/^job //p' build/$(PRESET)/print-test.txt)" -
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_new.script \
	  --png-dir demo
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_form.script
	$(BIN)/dbtool show demo/COMPANY.DB ZB 1001
	OMBRIX_USER=GUEST $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_guest.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_header.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_load.script
	rm -rf build/$(PRESET)/demo-hold
	OMBRIX_SUPERVISOR_PASSWORD=harvest $(BIN)/mkcompany --demo build/$(PRESET)/demo-hold
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-hold --screen ZB \
	  --script tools/demo/invoice_hold.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_lines.script
	$(BIN)/dbtool show demo/COMPANY.DB INVENTORY SOY-220
	$(BIN)/dbtool form demo/COMPANY.DB INCOME
	$(BIN)/ombrix --company demo --statement INCOME --lines
	$(BIN)/ombrix --company demo --statement INCOME --lines --companies GROUP --level 2
	$(BIN)/ombrix --company demo --statement BALANCE --lines
	$(BIN)/ombrix --company demo --statement INCOME --from 03/01/2026 --to 03/31/2026 --grid
	$(BIN)/ombrix --company demo --statement BALANCE --to 12/31/2025 --grid
	$(BIN)/ombrix --company demo --statement INCOME --from 01/01/2026 --to 03/31/2026 \
	  --pdf demo/income.pdf
	$(BIN)/ombrix --company demo --statement BALANCE --to 12/31/2025 --pdf demo/balance.pdf
	pdftotext -layout demo/income.pdf -
	pdftotext -layout demo/balance.pdf -
	$(BIN)/ombrix --company demo --script tools/demo/statement.script
	rm -rf build/$(PRESET)/demo-advice && cp -r demo build/$(PRESET)/demo-advice
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_file.script --png-dir demo
	$(BIN)/dbtool show build/$(PRESET)/demo-advice/COMPANY.DB ADVISORY 1002
	$(BIN)/dbtool show build/$(PRESET)/demo-advice/COMPANY.DB CROP MILLER-N80-CORN
	$(BIN)/dbtool show build/$(PRESET)/demo-advice/COMPANY.DB DOCNUMBER ADVISORY
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_lines.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_range.script
	$(BIN)/dbtool show build/$(PRESET)/demo-advice/COMPANY.DB DOCNUMBER ADVISORY
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_checks.script
	$(BIN)/dbtool show build/$(PRESET)/demo-advice/COMPANY.DB DOCNUMBER ADVISORY
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_refusals.script
	OMBRIX_USER=GUEST $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_guest.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_form.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-advice --screen ADVICE \
	  --script tools/demo/advice_change.script
	$(BIN)/dbtool show build/$(PRESET)/demo-advice/COMPANY.DB CROP MILLER-N80-CORN
	$(BIN)/dbtool audit build/$(PRESET)/demo-advice/COMPANY.DB RECOMMENDATION
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZB --script tools/demo/invoice_kits.script
	rm -rf build/$(PRESET)/demo-lots && cp -r demo build/$(PRESET)/demo-lots \
	  && rm -rf build/$(PRESET)/demo-lots/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-lots/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-lots --script tools/demo/line_marks.script
	$(BIN)/dbtool show build/$(PRESET)/demo-lots/COMPANY.DB INVENTORYAUX L2401
	$(BIN)/dbtool show demo/COMPANY.DB INVENTORY SEED
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZR --script tools/demo/order_header.script \
	  --png-dir demo
	OMBRIX_USER=ORTEGA $(BIN)/ombrix --company demo --screen ZR --script tools/demo/order_salesman.script
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZR --script tools/demo/order_lines.script \
	  --png-dir demo
	$(BIN)/dbtool show demo/COMPANY.DB INVENTORY SOY-220 > build/$(PRESET)/quote-soy-before.txt
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen QUOTE --script tools/demo/quote_lines.script \
	  --png-dir demo
	$(BIN)/dbtool show demo/COMPANY.DB INVENTORY SOY-220 | tee build/$(PRESET)/quote-soy-after.txt
	cmp build/$(PRESET)/quote-soy-before.txt build/$(PRESET)/quote-soy-after.txt
	rm -rf build/$(PRESET)/demo-order && cp -r demo build/$(PRESET)/demo-order \
	  && rm -rf build/$(PRESET)/demo-order/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-order/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-order --script tools/demo/order.script \
	  > build/$(PRESET)/demo-order.txt; status=$$?; cat build/$(PRESET)/demo-order.txt; exit $$status
	order="$$(sed -n '/^end IAT155/,/^end ZR/s/^  2 NO 1 = //p' build/$(PRESET)/demo-order.txt)"; \
	  echo "filed $$order"; grep -A12 '^end ZR' build/$(PRESET)/demo-order.txt | grep '^  4 @ 1 = Add:' \
	  && grep -A12 '^end ZR' build/$(PRESET)/demo-order.txt | grep '^  9 ZR 1 = '; \
	  for pdf in build/$(PRESET)/demo-order/print/*.pdf; do \
	    if pdftotext -layout "$$pdf" - | grep -q "^SALES ORDER $$order"; then echo "$$pdf"; \
	      pdfinfo "$$pdf" | grep Pages; pdftotext -layout "$$pdf" -; fi; done; \
	  for pdf in build/$(PRESET)/demo-order/print/*.pdf; do \
	    if pdftotext -layout "$$pdf" - | grep -q "^INVOICE "; then pdftotext -layout "$$pdf" -; fi; done; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-order/COMPANY.DB ZR "$$order" \
	    | tee build/$(PRESET)/demo-order-zr.txt | grep -E '^(ZR|text 14|header -14)'; \
	  address="$$(sed -n 's/^ZR .* at //p' build/$(PRESET)/demo-order-zr.txt)"; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-order/COMPANY.DB INVENTORY CORN-101 | grep '^number 12'; \
	  ! $(BIN)/dbtool show build/$(PRESET)/demo-order/COMPANY.DB INVENTORY CORN-101 \
	    | grep -q "^number 12\.[0-9]* = $$address$$"
	$(BIN)/dbtool books build/$(PRESET)/demo-order/COMPANY.DB
	$(BIN)/dbtool verify build/$(PRESET)/demo-order/COMPANY.DB
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen PROC_ZR \
	  --script tools/demo/processing_select.script --png-dir demo
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen PROC_ZR \
	  --script tools/demo/processing_cycle.script
	$(BIN)/dbtool show demo/COMPANY.DB ZR SO1010
	rm -rf build/$(PRESET)/demo-invoice && cp -r demo build/$(PRESET)/demo-invoice \
	  && rm -rf build/$(PRESET)/demo-invoice/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-invoice/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-invoice --script tools/demo/invoice_file.script
	$(BIN)/dbtool books build/$(PRESET)/demo-invoice/COMPANY.DB ZB 1004
	$(BIN)/dbtool show build/$(PRESET)/demo-invoice/COMPANY.DB INVENTORY CORN-101
	$(BIN)/dbtool show build/$(PRESET)/demo-invoice/COMPANY.DB INVENTORYAUX L2401
	$(BIN)/dbtool show build/$(PRESET)/demo-invoice/COMPANY.DB INVENTORY SOY-220
	pdf="$$(ls build/$(PRESET)/demo-invoice/print/*.pdf)"; echo "$$pdf"; \
	  pdfinfo "$$pdf" | grep Pages; pdftotext -layout "$$pdf" -
	rm -rf build/$(PRESET)/demo-void && cp -r demo build/$(PRESET)/demo-void \
	  && rm -rf build/$(PRESET)/demo-void/print
	for script in invoice_void invoice_unvoid invoice_delete invoice_order; do \
	  OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-void/print $(BIN)/ombrix \
	    --company build/$(PRESET)/demo-void --screen ZB --script tests/scripts/$$script.script \
	    || exit 1; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-void/COMPANY.DB INVENTORYAUX L2401 | grep 'header -6'; \
	done
	$(BIN)/dbtool show build/$(PRESET)/demo-void/COMPANY.DB ZR SO1001
	rm -rf build/$(PRESET)/demo-pull && cp -r demo build/$(PRESET)/demo-pull \
	  && rm -rf build/$(PRESET)/demo-pull/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-pull/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-pull --screen ZB --script tools/demo/invoice_pull.script
	$(BIN)/dbtool show build/$(PRESET)/demo-pull/COMPANY.DB ZR 5004
	$(BIN)/dbtool show build/$(PRESET)/demo-pull/COMPANY.DB ZR SO1003
	$(BIN)/dbtool books build/$(PRESET)/demo-pull/COMPANY.DB ZB 1004
	$(BIN)/dbtool books build/$(PRESET)/demo-pull/COMPANY.DB ZB 1005
	for pdf in build/$(PRESET)/demo-pull/print/*.pdf; do pdftotext -layout "$$pdf" -; done
	rm -rf build/$(PRESET)/demo-standard
	$(BIN)/mkcompany --demo --invoicing standard build/$(PRESET)/demo-standard
	$(BIN)/dbtool verify build/$(PRESET)/demo-standard/COMPANY.DB
	$(BIN)/dbtool show build/$(PRESET)/demo-standard/COMPANY.DB ZB 0999
	$(BIN)/dbtool books build/$(PRESET)/demo-standard/COMPANY.DB ZB 0999
	address="$$($(BIN)/dbtool show build/$(PRESET)/demo-standard/COMPANY.DB ZB 0999 \
	  | sed -n 's/^number 1.1 = //p')"; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-standard/COMPANY.DB TRANSACTION "@$$address" \
	  | grep 'header -6'
	OMBRIX_USER=LARSEN $(BIN)/ombrix --module 44=zb --company build/$(PRESET)/demo-standard \
	  --screen ZB --script tools/demo/invoice_exported.script
	$(BIN)/dbtool show build/$(PRESET)/demo-standard/COMPANY.DB ZB 0999 | grep 'text 17.1'
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-standard/print $(BIN)/ombrix \
	  --module 44=zb --company build/$(PRESET)/demo-standard --screen ZB \
	  --script tests/scripts/builds/invoice.script
	$(BIN)/dbtool books build/$(PRESET)/demo-standard/COMPANY.DB ZB 1004
	pdf="$$(ls build/$(PRESET)/demo-standard/print/*.pdf)"; echo "$$pdf"; pdftotext -layout "$$pdf" -
	rm -rf build/$(PRESET)/demo-billing
	$(BIN)/mkcompany --demo --invoicing standard build/$(PRESET)/demo-billing
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-billing/print $(BIN)/ombrix \
	  --module 44=zb --company build/$(PRESET)/demo-billing --screen ZB \
	  --script tests/scripts/builds/standard_file.script > build/$(PRESET)/demo-billing/run.txt; \
	  status=$$?; cat build/$(PRESET)/demo-billing/run.txt; exit $$status
	grep 'message 44 Customer has prepayments on receipt(s) R1001' build/$(PRESET)/demo-billing/run.txt
	$(BIN)/dbtool show build/$(PRESET)/demo-billing/COMPANY.DB ZB 1004
	for pdf in build/$(PRESET)/demo-billing/print/*.pdf; do pdftotext -layout "$$pdf" -; done
	OMBRIX_USER=LARSEN $(BIN)/ombrix --module 44=zb --company build/$(PRESET)/demo-billing \
	  --screen ZB --script tests/scripts/builds/standard_void.script
	$(BIN)/dbtool show build/$(PRESET)/demo-billing/COMPANY.DB ZB 0998
	$(BIN)/dbtool show build/$(PRESET)/demo-billing/COMPANY.DB JOB J1001
	$(BIN)/compare_builds build/$(PRESET)/builds > build/$(PRESET)/builds.txt; status=$$?; \
	  sed -n '/^== the differences/,$$p' build/$(PRESET)/builds.txt; exit $$status
	# The shipping site's seed orders: shipment number, pallet tag, weeds, the tag document in the
	# viewer, and the purge of the closed order 6990.
	rm -rf build/$(PRESET)/demo-seed-site
	$(BIN)/mkcompany --demo --seed --site-sources build/$(PRESET)/demo-seed-site
	sed -i 's/^SITE CODE = .*/SITE CODE = TOLVENMAR/' build/$(PRESET)/demo-seed-site/SETTINGS.TXT
	mkdir -p build/$(PRESET)/demo-seed-site/docs
	OMBRIX_PRINT_DIR=build/$(PRESET)/demo-seed-site/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-seed-site --print-test "Office, PDF" tools/demo/seed_tag.txt \
	  > build/$(PRESET)/seed-tag.txt
	cp "$$(sed -n 's/^job //p' build/$(PRESET)/seed-tag.txt)" \
	  build/$(PRESET)/demo-seed-site/docs/TAG-L601.PDF
	rm -f build/$(PRESET)/demo-seed-site/viewer.log
	cd build/$(PRESET)/demo-seed-site && OMBRIX_SEED_EDITION=1 OMBRIX_USER=LARSEN \
	  OMBRIX_PROGRAM_DIR=$(CURDIR)/tools/demo/programs $(CURDIR)/$(BIN)/ombrix \
	  --company . --script $(CURDIR)/tools/demo/seed_site.script
	cat build/$(PRESET)/demo-seed-site/viewer.log
	grep -q 'docs/TAG-L601.PDF$$' build/$(PRESET)/demo-seed-site/viewer.log
	pdftotext -layout "$$(cat build/$(PRESET)/demo-seed-site/viewer.log)" -
	address="$$($(BIN)/dbtool show build/$(PRESET)/demo-seed-site/COMPANY.DB ZR 6990 \
	  | sed -n 's/^ZR 6990 at //p')"; echo "6990 is at $$address"; test -n "$$address"; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-seed-site/COMPANY.DB SEEDLOT L601 \
	  | grep "= $$address$$"; \
	  $(BIN)/ombrix --company build/$(PRESET)/demo-seed-site --purge 12/31/2025; \
	  ! $(BIN)/dbtool show build/$(PRESET)/demo-seed-site/COMPANY.DB ZR 6990 && \
	  $(BIN)/dbtool show build/$(PRESET)/demo-seed-site/COMPANY.DB SEEDLOT L601 \
	  | { ! grep "= $$address$$"; }
	$(BIN)/dbtool show build/$(PRESET)/demo-seed-site/COMPANY.DB SEEDLOT L601
	$(BIN)/dbtool verify build/$(PRESET)/demo-seed-site/COMPANY.DB
	$(BIN)/ombrix --company build/$(PRESET)/demo-seed-site --purge 13/45/2025; \
	  test $$? -eq 2
	rm -rf build/$(PRESET)/demo-quote && cp -r demo build/$(PRESET)/demo-quote \
	  && rm -rf build/$(PRESET)/demo-quote/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-quote/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-quote --script tools/demo/quote_to_invoice.script \
	  > build/$(PRESET)/demo-quote.txt; status=$$?; cat build/$(PRESET)/demo-quote.txt; exit $$status
	quote="$$(sed -n '/^start ZR/,$$d; /^end QUOTE/,$$s/^  8 QN 1 = //p' build/$(PRESET)/demo-quote.txt)"; \
	  order="$$(sed -n '/^end IAT155/,/^end ZR/s/^  2 NO 1 = //p' build/$(PRESET)/demo-quote.txt)"; \
	  echo "quote filed Q2005, next proposed $$quote; order filed $$order"; \
	  test "$$quote" = Q2006 && test -n "$$order" \
	  && tail -60 build/$(PRESET)/demo-quote.txt | grep "^  9 ZR 1 = ZR:$$order$$" \
	  && tail -60 build/$(PRESET)/demo-quote.txt | grep "^  9 ZR 2 = ZB:1004$$" \
	  && $(BIN)/dbtool show build/$(PRESET)/demo-quote/COMPANY.DB ZR Q2005 \
	    | tee build/$(PRESET)/demo-quote-q.txt | grep -E '^(ZR|text (1|2|14)\.|header -14|number 11\.)' \
	  && grep -q '^header -14 = 34 (16 bits)' build/$(PRESET)/demo-quote-q.txt \
	  && test "$$(sed -n 's/^text 2\.\([0-9]*\) = /\1 /p' build/$(PRESET)/demo-quote-q.txt)" \
	    = "$$(sed -n 's/^text 14\.\([0-9]*\) = /\1 /p' build/$(PRESET)/demo-quote-q.txt)" \
	  && test "$$(grep -c '^number 11\.' build/$(PRESET)/demo-quote-q.txt)" = 2 \
	  && $(BIN)/dbtool show build/$(PRESET)/demo-quote/COMPANY.DB ZR "$$order" \
	    | tee build/$(PRESET)/demo-quote-o.txt | grep -E '^(ZR|header -14|number 11\.)' \
	  && grep -q "^number 11.1 = $$(sed -n 's/^ZR .* at //p' build/$(PRESET)/demo-quote-q.txt)$$" \
	    build/$(PRESET)/demo-quote-o.txt
	$(BIN)/dbtool books build/$(PRESET)/demo-quote/COMPANY.DB
	$(BIN)/dbtool verify build/$(PRESET)/demo-quote/COMPANY.DB
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-time --screen JOB \
	  --script tools/demo/job_show.script
	$(BIN)/dbtool show build/$(PRESET)/demo-time/COMPANY.DB GJ 2001
	$(BIN)/dbtool show build/$(PRESET)/demo-time/COMPANY.DB PO PO2003
	$(BIN)/dbtool verify build/$(PRESET)/demo-time/COMPANY.DB
	rm -rf build/$(PRESET)/demo-processing && cp -r demo build/$(PRESET)/demo-processing \
	  && rm -rf build/$(PRESET)/demo-processing/print
	OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-processing/print $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-processing --script tools/demo/processing_run.script \
	  > build/$(PRESET)/demo-processing.txt; status=$$?; \
	  grep -E '^(message|question|FAILED)' build/$(PRESET)/demo-processing.txt; exit $$status
	pdf="$$(ls build/$(PRESET)/demo-processing/print/*.pdf)"; echo "$$pdf"; \
	  pdftotext -layout "$$pdf" - | tee build/$(PRESET)/demo-processing-pdf.txt; \
	  first="$$(sed -n '/^end IAT115/,/^end/s/^  2 NO 1 = //p' build/$(PRESET)/demo-processing.txt)"; \
	  echo "invoices filed:"; grep '^INVOICE ' build/$(PRESET)/demo-processing-pdf.txt; \
	  test -n "$$first" && grep -q "^INVOICE $$first$$" build/$(PRESET)/demo-processing-pdf.txt \
	  && $(BIN)/dbtool books build/$(PRESET)/demo-processing/COMPANY.DB ZB "$$first"
	$(BIN)/dbtool show build/$(PRESET)/demo-processing/COMPANY.DB ZR SO1001 \
	  | grep -E '^(ZR|text 14|header -14)'
	$(BIN)/dbtool books build/$(PRESET)/demo-processing/COMPANY.DB
	$(BIN)/dbtool verify build/$(PRESET)/demo-processing/COMPANY.DB
	rm -rf build/$(PRESET)/demo-purchase-void && cp -r demo build/$(PRESET)/demo-purchase-void \
	  && rm -rf build/$(PRESET)/demo-purchase-void/print
	for script in purchase_void purchase_unvoid purchase_delete; do \
	  OMBRIX_USER=LARSEN OMBRIX_PRINT_DIR=build/$(PRESET)/demo-purchase-void/print $(BIN)/ombrix \
	    --company build/$(PRESET)/demo-purchase-void --screen ZK \
	    --script tests/scripts/$$script.script || exit 1; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-purchase-void/COMPANY.DB ZK 5001 \
	    | grep -E '^(header -14|number 1\.|No record)' || true; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-purchase-void/COMPANY.DB PO PO2002 | grep '^text 11\.'; \
	done
	$(BIN)/dbtool verify build/$(PRESET)/demo-purchase-void/COMPANY.DB
	$(BIN)/dbtool show demo/COMPANY.DB ZK 4999
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company demo --screen ZK --script tools/demo/purchase_stamp.script
	rm -rf build/$(PRESET)/demo-bill && cp -r build/$(PRESET)/demo-time build/$(PRESET)/demo-bill
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-bill \
	  --script tools/demo/job_bill.script
	$(BIN)/dbtool books build/$(PRESET)/demo-bill/COMPANY.DB ZB 1004
	$(BIN)/dbtool show build/$(PRESET)/demo-bill/COMPANY.DB TIMETICKET \
	  @$$($(BIN)/dbtool show build/$(PRESET)/demo-bill/COMPANY.DB JOB J1001 | sed -n 's/^number 7.1 = //p') \
	  | grep -E '^(TIMETICKET|text 25\.|number 11\.)'
	$(BIN)/dbtool show build/$(PRESET)/demo-bill/COMPANY.DB JOB J1001 | grep -E '^(JOB|text 17\.|number 17\.)'
	$(BIN)/dbtool verify build/$(PRESET)/demo-bill/COMPANY.DB
	rm -rf build/$(PRESET)/demo-detail && cp -r build/$(PRESET)/demo-time build/$(PRESET)/demo-detail
	OMBRIX_USER=LARSEN $(BIN)/ombrix --company build/$(PRESET)/demo-detail --screen JOB \
	  --script tools/demo/job_detail.script > build/$(PRESET)/demo-detail/run.txt
	grep -E '^(message|  9[3-9] |  10[0-4] |  7[5-9] |  8[0-4] |end|run:)' \
	  build/$(PRESET)/demo-detail/run.txt
	$(BIN)/dbtool show build/$(PRESET)/demo-detail/COMPANY.DB JOB J1001 \
	  | grep -E '^(JOB|text 1[89]\.|text 2[01]\.|number 15\.)'
	$(BIN)/dbtool verify build/$(PRESET)/demo-detail/COMPANY.DB
	# The job's document and schedule: the spray plan printed as docs/J1001.PDF, J1001's "Document"
	# (also into the copy after the time ticket's run, where the job pages run); then on a copy of
	# that, row 1 of J1001's schedule takes two employees, the sprayer and two lines of work from
	# their screens, the document opens in the viewer showdoc and the job is filed.
	mkdir -p demo/docs build/$(PRESET)/demo-time/docs
	OMBRIX_PRINT_DIR=build/$(PRESET)/demo-plan-print $(BIN)/ombrix --company demo \
	  --print-test "Office, PDF" tools/demo/spray_plan.txt > build/$(PRESET)/spray-plan.txt
	cp "$$(sed -n 's/^job //p' build/$(PRESET)/spray-plan.txt)" demo/docs/J1001.PDF
	cp demo/docs/J1001.PDF build/$(PRESET)/demo-time/docs/J1001.PDF
	pdftotext -layout demo/docs/J1001.PDF - | grep 'SPRAY PLAN'
	rm -rf build/$(PRESET)/demo-schedule && cp -r build/$(PRESET)/demo-time build/$(PRESET)/demo-schedule
	OMBRIX_USER=LARSEN OMBRIX_PROGRAM_DIR=$(CURDIR)/tools/demo/programs \
	  OMBRIX_VIEWER_LOG=build/$(PRESET)/demo-schedule/viewer.log $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-schedule --screen JOB --script tools/demo/job_schedule.script \
	  > build/$(PRESET)/demo-schedule.txt; status=$$?; \
	  grep -E '^(start|end|message|question|FAILED|run:|  89 SEM 1 |  90 SEQ 1 |  87 SDS 1 )' \
	  build/$(PRESET)/demo-schedule.txt; exit $$status
	cat build/$(PRESET)/demo-schedule/viewer.log
	grep -q '/docs/J1001.PDF$$' build/$(PRESET)/demo-schedule/viewer.log
	$(BIN)/dbtool show build/$(PRESET)/demo-schedule/COMPANY.DB JOB J1001 \
	  | grep -E '^(JOB|text (7|25)\.|number (21|22)\.[12] )'
	$(BIN)/dbtool verify build/$(PRESET)/demo-schedule/COMPANY.DB
	# J1001 worked through its pages on a copy after the time ticket's run (the document's copy in
	# it): the labour detail, the page ring, three estimate lines, two employees in schedule row 1,
	# the document in the viewer, the sub-job J1002 (J1001 itself refused), an allocation's double
	# click, F10; then the sub-job opened by a double click, and the labour detail again.
	rm -rf build/$(PRESET)/demo-pages && cp -r build/$(PRESET)/demo-time build/$(PRESET)/demo-pages
	OMBRIX_USER=LARSEN OMBRIX_PROGRAM_DIR=$(CURDIR)/tools/demo/programs \
	  OMBRIX_VIEWER_LOG=build/$(PRESET)/demo-pages/viewer.log $(BIN)/ombrix \
	  --company build/$(PRESET)/demo-pages --screen JOB --script tools/demo/job_pages.script \
	  > build/$(PRESET)/demo-pages.txt; status=$$?; \
	  grep -E '^(start|end|message|question|FAILED|run:|  3[78] |  8[0-4] |  89 |  10[2-4] )' \
	  build/$(PRESET)/demo-pages.txt; exit $$status
	cat build/$(PRESET)/demo-pages/viewer.log
	grep -q '/docs/J1001.PDF$$' build/$(PRESET)/demo-pages/viewer.log
	j1002="$$($(BIN)/dbtool show build/$(PRESET)/demo-pages/COMPANY.DB JOB J1002 | sed -n 's/^JOB J1002 at //p')"; \
	  $(BIN)/dbtool show build/$(PRESET)/demo-pages/COMPANY.DB JOB J1001 \
	    | tee build/$(PRESET)/demo-pages-j1001.txt \
	    | grep -E '^(JOB|text (18|19|20|21)\.|number 18\.|number 21\.[12] )' \
	  && grep -q "^number 18.1 = $$j1002$$" build/$(PRESET)/demo-pages-j1001.txt
	$(BIN)/dbtool verify build/$(PRESET)/demo-pages/COMPANY.DB

# The tests make their companies and databases under the build's own tmp/, emptied before each
# run and after a run that passed, so that nothing a killed station left fills the machine's /tmp.
test: build
	rm -rf build/$(PRESET)/tmp && mkdir -p build/$(PRESET)/tmp
	ctest --preset $(PRESET)
	rm -rf build/$(PRESET)/tmp && mkdir -p build/$(PRESET)/tmp

build: configure
	cmake --build --preset $(PRESET)

bench: PACKAGES := libbenchmark-dev libsqlite3-dev
bench: configure
	cmake --build --preset $(PRESET) --target engine_bench paint_bench
	$(BIN)/engine_bench
	$(BIN)/paint_bench

bench-screens: PACKAGES := libbenchmark-dev
bench-screens: configure
	cmake --build --preset $(PRESET) --target prompt_items_bench prompt_loop_bench screen_start_bench \
	  worker_pool_bench screen_paint_bench
	$(BIN)/prompt_items_bench
	$(BIN)/prompt_loop_bench
	$(BIN)/screen_start_bench
	$(BIN)/worker_pool_bench
	$(BIN)/screen_paint_bench

bench-print: configure
	cmake --build --preset $(PRESET) --target print_bench
	$(BIN)/print_bench

bench-verify: configure
	cmake --build --preset $(PRESET) --target verify_bench dbtool
	$(BIN)/verify_bench company 100000

.PHONY: bench-record-reads
bench-record-reads: configure
	cmake --build --preset $(PRESET) --target record_read_bench
	mkdir -p build/$(PRESET)/tmp && TMPDIR=$(CURDIR)/build/$(PRESET)/tmp $(BIN)/record_read_bench

bench-lookups: PACKAGES := libbenchmark-dev
bench-lookups: configure
	cmake --build --preset $(PRESET) --target lookup_bench
	$(BIN)/lookup_bench

bench-filing: configure
	cmake --build --preset $(PRESET) --target filing_bench filing_bench_standard
	$(BIN)/filing_bench $(COUNT)
	$(BIN)/filing_bench_standard $(COUNT)

bench-seed: configure
	cmake --build --preset $(PRESET) --target seed_browse_bench
	$(BIN)/seed_browse_bench
	cmake --build --preset $(PRESET) --target seed_filing_bench
	$(BIN)/seed_filing_bench
	cmake --build --preset $(PRESET) --target seed_purge_bench
	$(BIN)/seed_purge_bench
	$(BIN)/seed_purge_bench --no-sync

bench-processing: configure
	cmake --build --preset $(PRESET) --target processing_bench
	$(BIN)/processing_bench
	$(BIN)/processing_bench nosync

bench-seed-lines: configure
	cmake --build --preset $(PRESET) --target seed_lines_bench
	$(BIN)/seed_lines_bench
	cmake --build --preset $(PRESET) --target seed_volume_bench
	$(BIN)/seed_volume_bench
	cmake --build --preset $(PRESET) --target seed_sort_bench
	$(BIN)/seed_sort_bench

bench-post: configure
	cmake --build --preset $(PRESET) --target post_bench
	$(BIN)/post_bench

bench-statements: configure
	cmake --build --preset $(PRESET) --target statement_bench
	$(BIN)/statement_bench

bench-invoices: PACKAGES := libbenchmark-dev
bench-invoices: configure
	cmake --build --preset $(PRESET) --target invoice_bench invoice_bench_standard
	$(BIN)/invoice_bench
	$(BIN)/invoice_bench_standard

bench-dispatch: PACKAGES := libbenchmark-dev
bench-dispatch: configure
	cmake --build --preset $(PRESET) --target dispatch_bench
	$(BIN)/dispatch_bench

configure:
	scripts/setup.sh $(PACKAGES)
	cmake --preset $(PRESET)

bench-advisory: configure
	cmake --build --preset $(PRESET) --target advisory_start_bench advisory_lines_bench
	$(BIN)/advisory_start_bench
	$(BIN)/advisory_lines_bench

bench-order-lines: configure
	cmake --build --preset $(PRESET) --target order_lines_bench quote_lines_bench
	$(BIN)/order_lines_bench
	$(BIN)/quote_lines_bench

bench-order-filing: configure
	cmake --build --preset $(PRESET) --target order_filing_bench quote_filing_bench
	$(BIN)/order_filing_bench
	$(BIN)/quote_filing_bench

.PHONY: bench-timetickets
bench-timetickets: configure
	cmake --build --preset $(PRESET) --target timeticket_bench timeticket_filing_bench
	$(BIN)/timeticket_bench
	$(BIN)/timeticket_filing_bench

bench-purchases: configure
	cmake --build --preset $(PRESET) --target purchase_lines_bench
	$(BIN)/purchase_lines_bench

bench-purchase-filing: configure
	cmake --build --preset $(PRESET) --target purchase_filing_bench
	$(BIN)/purchase_filing_bench $(COUNT)

bench-job-display: configure
	cmake --build --preset $(PRESET) --target job_display_bench job_filing_bench
	TMPDIR=$(CURDIR)/build/$(PRESET)/tmp $(BIN)/job_display_bench
	TMPDIR=$(CURDIR)/build/$(PRESET)/tmp $(BIN)/job_filing_bench
bench-job-pages: configure
	cmake --build --preset $(PRESET) --target job_pages_bench
	TMPDIR=$(CURDIR)/build/$(PRESET)/tmp $(BIN)/job_pages_bench
bench-purchase-browse: configure
	cmake --build --preset $(PRESET) --target purchase_browse_bench
	$(BIN)/purchase_browse_bench $(COUNT)
