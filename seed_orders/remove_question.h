// What `delet` asks before it voids, un-voids or deletes a stored order. The invoice module's void
// and delete questions are being built elsewhere; until the seed screen can use them, this asks
// one question of its own, with the choice preset to 'Q'.
#pragma once

namespace seed_orders {

namespace removal {
inline constexpr char void_it = 'V';
inline constexpr char unvoid = 'U';
inline constexpr char remove = 'D';
inline constexpr char quit = 'Q';
}  // namespace removal

// 'V', 'U', 'D' or 'Q'. A voided order is offered un-voiding and deletion, any other voiding and
// deletion.
char ask_removal(bool voided);

}  // namespace seed_orders
