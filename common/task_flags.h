// The named bits of a work space's thirteen flag words.
#pragma once

#include "common/pws.h"

struct task_flag {
  flag_word PWS::*word;
  uint32_t mask;
};

inline bool has_flag(const PWS& pws, task_flag flag) { return (pws.*flag.word).has(flag.mask); }

// These three return whether the flag was set before.
inline bool assign_flag(PWS& pws, task_flag flag, bool on) {
  return (pws.*flag.word).assign(flag.mask, on);
}
inline bool set_flag(PWS& pws, task_flag flag) { return assign_flag(pws, flag, true); }
inline bool clear_flag(PWS& pws, task_flag flag) { return assign_flag(pws, flag, false); }

// Gives a flag a value for the length of a scope.
class flag_scope {
 public:
  flag_scope(PWS& pws, task_flag flag, bool on = true)
      : pws_(pws), flag_(flag), before_(assign_flag(pws, flag, on)) {}
  ~flag_scope() { assign_flag(pws_, flag_, before_); }
  flag_scope(const flag_scope&) = delete;
  flag_scope& operator=(const flag_scope&) = delete;

 private:
  PWS& pws_;
  task_flag flag_;
  bool before_;
};

// The screen runtime.
inline constexpr task_flag paint_before_move{&PWS::flag_word_0, 0x1};  // the whole screen first
inline constexpr task_flag close_screen{&PWS::flag_word_0, 0x10};
inline constexpr task_flag goto_prompt{&PWS::flag_word_0, 0x20};
inline constexpr task_flag keep_line_of_click{&PWS::flag_word_0, 0x40};  // a click: line 1
inline constexpr task_flag moved_flag{&PWS::flag_word_0, 0x80};
inline constexpr task_flag pass_once{&PWS::flag_word_0, 0x40000};  // pass the next candidate
inline constexpr task_flag page_mode{&PWS::flag_word_0, 0x400000};  // 23 and 24 turn pages
inline constexpr task_flag select_syslib_on_return{&PWS::flag_word_0, 0x1000};
inline constexpr task_flag mods_running{&PWS::flag_word_0, 0x20000000};
inline constexpr task_flag data_changed{&PWS::flag_word_0, 0x80000000};
inline constexpr task_flag multiple_currencies{&PWS::flag_word_6, 0x400000};
inline constexpr task_flag restart_screen{&PWS::flag_word_1, 0x4};
// A handler forbids GO and LOGIN at the Task prompt.
inline constexpr task_flag no_restart{&PWS::flag_word_1, 0x10000000};
inline constexpr task_flag screen_shown{&PWS::flag_word_1, 0x8000};
// The prompt loop. "Once" means that the loop clears it when it acts on it.
inline constexpr task_flag value_changed{&PWS::flag_word_2, 0x1};
inline constexpr task_flag lists_kind3_once{&PWS::flag_word_2, 0x2};
inline constexpr task_flag lists_running{&PWS::flag_word_2, 0x800};
inline constexpr task_flag end_screen_now{&PWS::flag_word_2, 0x10000000};
inline constexpr task_flag paint_first_whole{&PWS::flag_word_0, 0x8000};  // once: scrndspl(0)
inline constexpr task_flag split_at_caret{&PWS::flag_word_0, 0x80000};
inline constexpr task_flag skip_arrival_once{&PWS::flag_word_1, 0x80000};
inline constexpr task_flag skip_leaving_once{&PWS::flag_word_1, 0x100000};
inline constexpr task_flag no_task_prompt{&PWS::flag_word_1, 0x40000};
inline constexpr task_flag arrive_again_once{&PWS::flag_word_6, 0x4};
inline constexpr task_flag prompt_list_twice_once{&PWS::flag_word_6, 0x400};
inline constexpr task_flag goto_every_step{&PWS::flag_word_6, 0x80000000};
inline constexpr task_flag host_changed_data_once{&PWS::flag_word_8, 0x2000000};
inline constexpr task_flag directory_ended{&PWS::flag_word_11, 0x20000};
inline constexpr task_flag keep_dirty_marks{&PWS::flag_word_8, 0x80000};
inline constexpr task_flag display_returned{&PWS::flag_word_10, 0x40000};
inline constexpr task_flag stop_function_list{&PWS::flag_word_2, 0x4000};
inline constexpr task_flag window_ready{&PWS::flag_word_2, 0x40000};
inline constexpr task_flag quiet_search{&PWS::flag_word_2, 0x4000000};
// Rows light up under the mouse, and links follow it (set while the current prompt asks for it).
inline constexpr task_flag hover_mode{&PWS::flag_word_2, 0x400000};
inline constexpr task_flag popup_handover{&PWS::flag_word_2, 0x8000000};
inline constexpr task_flag quiet_labels{&PWS::flag_word_5, 0x40000000};
inline constexpr task_flag in_thread_screen{&PWS::flag_word_7, 0x200000};
inline constexpr task_flag host_ending_screen{&PWS::flag_word_8, 0x80};
inline constexpr task_flag menu_loaded{&PWS::flag_word_8, 0x1000};
inline constexpr task_flag starting_screen = menu_loaded;  // also while a screen starts
inline constexpr task_flag share_links{&PWS::flag_word_8, 0x8000000};
inline constexpr task_flag screen_ending{&PWS::flag_word_9, 0x200};
inline constexpr task_flag no_prompt_build{&PWS::flag_word_9, 0x100000};  // keep the items as they are
inline constexpr task_flag font_names_fresh{&PWS::flag_word_3, 0x100};
inline constexpr task_flag navigation_skips{&PWS::flag_word_3, 0x10000};  // see `navigation_skip`
inline constexpr task_flag lines_by_two{&PWS::flag_word_9, 0x20};  // once: line moves of 3
inline constexpr task_flag being_destroyed{&PWS::flag_word_10, 0x100000};

// Function lists and handler calls. Handlers set the first five to steer the list that runs them.
inline constexpr task_flag stop_lists = stop_function_list;
inline constexpr task_flag repeat_handler{&PWS::flag_word_0, 0x200};  // call it once more
inline constexpr task_flag leave_list{&PWS::flag_word_1, 0x200};      // end this list only
inline constexpr task_flag event_follow{&PWS::flag_word_0, 0x800};    // events follow exit_code
inline constexpr task_flag lists_off{&PWS::flag_word_2, 0x40000000};
inline constexpr task_flag hold_lists{&PWS::flag_word_8, 0x4};    // lists wait while it is set
inline constexpr task_flag protect_off{&PWS::flag_word_6, 0x10};  // protected prompts may change
inline constexpr task_flag nested_screen_lists{&PWS::flag_word_1, 0x2};
inline constexpr task_flag running_key375{&PWS::flag_word_1, 0x800};  // the key-375 entries run

inline constexpr task_flag event54_on_first_prompt{&PWS::flag_word_5, 0x100000};
inline constexpr task_flag key92_seen{&PWS::flag_word_9, 0x2};
inline constexpr task_flag key92_allowed{&PWS::flag_word_9, 0x4};
inline constexpr task_flag directory_key375{&PWS::flag_word_11, 0x20000};

// The prompt API.
inline constexpr task_flag in_prompt_call{&PWS::flag_word_3, 0x8000};  // while `prompt` runs
inline constexpr task_flag whole_with_defaults_once{&PWS::flag_word_9, 0x10000000};
inline constexpr task_flag no_group_repaint{&PWS::flag_word_9, 0x10};     // `prompt` 0x2: no bar
inline constexpr task_flag bar_off_by_prompt{&PWS::flag_word_7, 0x8};     // around hi_lo_bar(0, 0)
inline constexpr task_flag painting_held{&PWS::flag_word_9, 0x80000000};  // see `stop_painting`
inline constexpr task_flag painting_stopped = lists_running;              // set with it
inline constexpr task_flag erasing_area{&PWS::flag_word_9, 0x80000};      // with `no_prompt_build`
inline constexpr task_flag overlay_excluded{&PWS::flag_word_2, 0x40};
inline constexpr task_flag erase_label_only{&PWS::flag_word_12, 0x40};  // the painter's one area
inline constexpr task_flag erase_value_only{&PWS::flag_word_12, 0x80};
inline constexpr task_flag blank_screen{&PWS::flag_word_1, 0x400000};  // for the host and input
inline constexpr task_flag rebuild_items = popup_handover;  // the record changed under the items
inline constexpr task_flag one_prompt_step{&PWS::flag_word_7, 0x4};  // while `get_inpt` runs
inline constexpr task_flag flush_keys_on_move{&PWS::flag_word_5, 0x800000};

// Requests to the record engine. "Once" means that the call it governs clears it.
inline constexpr task_flag lock_new_record{&PWS::flag_word_0, 0x100000};     // once: rcwrt
inline constexpr task_flag want_field_prefix{&PWS::flag_word_0, 0x2000000};  // once: read, rcalc
inline constexpr task_flag library_write_once{&PWS::flag_word_2, 0x10};      // once: obxout
inline constexpr task_flag quiet_unlock = stop_function_list;                // no unlock messages
inline constexpr task_flag lock_no_wait{&PWS::flag_word_4, 0x8000000};       // fail if contended
inline constexpr task_flag seek_first{&PWS::flag_word_5, 0x8};               // once: ixbest
inline constexpr task_flag seek_last{&PWS::flag_word_5, 0x10};               // once: ixbest
inline constexpr task_flag wild_scan_all{&PWS::flag_word_5, 0x80};           // step over misses
inline constexpr task_flag write_to_new_place{&PWS::flag_word_5, 0x400};     // old block stays
inline constexpr task_flag no_reference_copy{&PWS::flag_word_6, 0x40000};    // of a locked read
inline constexpr task_flag library_writes_allowed{&PWS::flag_word_6, 0x1000000};
inline constexpr task_flag reuse_read_buffer{&PWS::flag_word_7, 0x80000};  // once: read
inline constexpr task_flag header_write_once{&PWS::flag_word_9, 0x100};    // once: obxout
inline constexpr task_flag no_taken_again_mark{&PWS::flag_word_10, 0x800};
inline constexpr task_flag skip_copy_lock_test{&PWS::flag_word_12, 0x2};  // once: rccpy

// The big prompt.
inline constexpr task_flag big_prompt_kept{&PWS::flag_word_9, 0x400};  // not shrunk back
inline constexpr task_flag shrinking_big_prompt{&PWS::flag_word_9, 0x200000};

// What the record engine tells about a task.
inline constexpr task_flag engine_working = mods_running;  // in a read or a definition copy
inline constexpr task_flag data_record_emptied{&PWS::flag_word_1, 0x80};
inline constexpr task_flag drive_nearly_full{&PWS::flag_word_1, 0x4000};
inline constexpr task_flag lock_wait_box_up{&PWS::flag_word_1, 0x20000000};
inline constexpr task_flag holds_database_lock{&PWS::flag_word_4, 0x2};
inline constexpr task_flag lock_was_contended{&PWS::flag_word_4, 0x10000000};
inline constexpr task_flag database_opened{&PWS::flag_word_4, 0x20000000};
inline constexpr task_flag naming_file{&PWS::flag_word_5, 0x2};
inline constexpr task_flag fast_write{&PWS::flag_word_5, 0x8000};
inline constexpr task_flag rebuilding_dictionary = menu_loaded;

// look-ups
inline constexpr task_flag no_add_offer{&PWS::flag_word_1, 0x20};   // a name not found: no offer
inline constexpr task_flag list_all{&PWS::flag_word_1, 0x40};       // dormant names too
inline constexpr task_flag adding_record{&PWS::flag_word_0, 0x8000000};  // the add screen runs
inline constexpr task_flag no_add_screen{&PWS::flag_word_6, 0x800000};
inline constexpr task_flag lookup_keys_kept{&PWS::flag_word_3, 0x4000};  // look up after F-keys
