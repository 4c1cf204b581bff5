#pragma once

#include <exception>
#include <functional>

// Where every exception that reaches the library's event handling goes. The error dialog
// plugs its translation in with setTranslator(); until it does, the exception's own text is
// shown in an error box. Slots and event handlers that may throw wrap their body in guard().
class ApplicationErrorHandler
{
public:
    using Translator = std::function<void(const std::exception &)>;

    // The error dialog's translation of an exception into a user message.
    static void setTranslator(Translator translator);

    // Routes exceptions from now on (called by DBSync); before that, handle() still shows them.
    static void install();
    static bool isInstalled();

    // Shows one exception through the translator (or the plain box).
    static void handle(const std::exception &error);
    // Something thrown that is no std::exception: shown as an unexpected error.
    static void handleUnknown();

    template <typename Body>
    static void guard(Body &&body)
    {
        try {
            body();
        } catch (const std::exception &e) {
            handle(e);
        } catch (...) {
            // Nothing may leave an event handler: Qt's event loop cannot unwind it.
            handleUnknown();
        }
    }
};
