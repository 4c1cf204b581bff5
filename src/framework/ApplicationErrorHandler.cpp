#include "ApplicationErrorHandler.h"

#include "DialogService.h"
#include "db/DbError.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <atomic>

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
    Translator translator;
    {
        QMutexLocker lock(&state().mutex);
        translator = state().translator;
    }
    if (translator) {
        translator(error);
        return;
    }
    DialogService::error(messageOf(error));
}
