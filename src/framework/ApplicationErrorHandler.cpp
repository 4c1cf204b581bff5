#include "ApplicationErrorHandler.h"

#include "DialogService.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <atomic>
#include <stdexcept>

namespace {

struct HandlerState
{
    QMutex mutex; // the translator may be set from the UI thread while a hand-over reads it
    ApplicationErrorHandler::Translator translator;
    std::atomic<bool> installed{false};
};

HandlerState &state()
{
    static HandlerState s;
    return s;
}

QString messageOf(const std::exception &error)
{
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        return db->message();
    return QString::fromUtf8(error.what());
}

} // namespace

void ApplicationErrorHandler::setTranslator(Translator translator)
{
    QMutexLocker lock(&state().mutex);
    state().translator = std::move(translator);
}

void ApplicationErrorHandler::install()
{
    state().installed = true;
}

bool ApplicationErrorHandler::isInstalled()
{
    return state().installed;
}

void ApplicationErrorHandler::handle(const std::exception &error)
{
    // A validation that already told the user (or chose to stay quiet) stops the action only.
    if (dynamic_cast<const AbortSilently *>(&error))
        return;
    Translator translator;
    {
        QMutexLocker lock(&state().mutex);
        translator = state().translator;
    }
    if (translator) {
        // The translation asks the database; when that fails too (the connection is gone),
        // the user still sees the original error instead of the handler throwing out of an
        // event handler.
        try {
            translator(error);
            return;
        } catch (const std::exception &translating) {
            DialogService::error(messageOf(error) + QStringLiteral("\n\n")
                                 + messageOf(translating));
            return;
        }
    }
    DialogService::error(messageOf(error));
}

void ApplicationErrorHandler::handleUnknown()
{
    handle(std::runtime_error(
        QCoreApplication::translate("ApplicationErrorHandler", "Erro inesperado.").toStdString()));
}
