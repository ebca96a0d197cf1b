#pragma once

// The minutes, on each side, within which two logs' QSOs are one, unless
// --window says otherwise.
inline constexpr int DEFAULT_WINDOW = 5;
