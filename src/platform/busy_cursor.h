#pragma once

namespace morvena {

// Shows the hourglass (busy) pointer over the whole application for the lifetime of the object
// and restores the previous pointer when it goes out of scope, also on an early return or an
// exception. Nests: each object undoes only its own override. Does nothing without a GUI
// application.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active_ = false;
};

} // namespace morvena
