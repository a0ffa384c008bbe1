#pragma once
// The Qt application of the test programs (offscreen), made on first use.
namespace ui::test {
void EnsureApplication();
}
