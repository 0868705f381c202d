#pragma once

#include <QString>
#include <functional>
#include <memory>

class MainModel;
class QObject;

// Runs the scheduler, playback, run log and timed shutdown on a Data folder with no screen at
// all, until SIGTERM or SIGINT; reports go to standard error. Needs a QCoreApplication. Returns
// the exit status.
// `companion` may start something that runs beside the model as long as it does (the web
// console); it is given the model and a way to write a line to the journal.
using HeadlessCompanion = std::function<std::unique_ptr<QObject>(
    MainModel& model, const std::function<void(const QString&)>& write)>;
int runHeadless(const QString& dataDir, const HeadlessCompanion& companion = {});
