#pragma once

namespace dolvero {

// The end of the program asked for from outside (SIGTERM, SIGINT; see
// TerminationSignals). Once asked, every event loop of the main thread
// returns, the application's loop included, and the program leaves main()
// through its normal destruction: windows deleted, the database closed.
//
// While ending, nothing new waits for the user: DialogHost answers every new
// form or message box at once with its refusal without showing it, and a
// form that was open when the end came is taken as cancelled, so nothing its
// confirmation would write is written.
class Shutdown
{
public:
    // True from the first request on.
    static bool requested();

    // Marks the program as ending and makes every running event loop return
    // (QCoreApplication::exit(0), which also ends the nested loops of modal
    // forms; a loop started afterwards returns at once until the
    // application's loop has returned). A second request changes nothing.
    static void request();

    // For tests that ask for the end and go on in the same process: forgets
    // the request and lets event loops run again.
    static void reset();
};

} // namespace dolvero
