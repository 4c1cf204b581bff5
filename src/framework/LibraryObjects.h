#pragma once

#include <functional>

// The library's global objects (search dialogs, the error dialog, the shared data module) are
// made once, when the host first calls into the library (a QApplication exists by then), and
// freed by LibExit in the order they were made. A module adds its object with a static
// registration that only stores the two functions:
//
//   static const bool registered = LibraryObjects::add(LibraryObjects::ErrorDialog,
//       [] { F_Erro = new TF_Erro; },
//       [] { auto *f = F_Erro; F_Erro = nullptr; delete f; }); // reference cleared first
class LibraryObjects
{
public:
    // Creation order.
    enum Order { SearchDialog = 10, SearchDialog2 = 20, SearchDialog5 = 30,
                 SearchDialog5Report = 40, ErrorDialog = 50, DataModule = 100 };

    static bool add(int order, std::function<void()> create, std::function<void()> release);

    // Creates every object not created yet, in order; true when this call created them.
    static bool createAll();
    // Frees them in creation order; a second call finds nothing to free.
    static void releaseAll();
    static bool created();
};
