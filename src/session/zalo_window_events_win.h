#pragma once
// Windows tells at once when a window of an account's Zalo shows or takes the
// foreground; the tick then looks at once instead of up to 400 ms later, so a
// new window is hosted as it appears and one that pushes itself forward goes
// back out of view before the user's next keys reach it. (Wine tells of
// neither: there the tick's own round finds both.)
namespace brivan {

struct AppState;

void listen_to_zalo_windows(AppState& state);

}  // namespace brivan
