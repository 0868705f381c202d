#pragma once

#include <QString>
#include <functional>
#include <memory>

class MainModel;
class QObject;
class RecordWriter;

// Runs the scheduler, playback, run log and timed shutdown on a Data folder with no screen at
// all, until SIGTERM, SIGINT or SIGHUP; reports go to standard error (with their priorities when
// it is the journal), and a notify service hears that it is ready, alive and stopping. Needs a QCoreApplication. Returns
// the exit status.
// `companion` may start something that runs beside the model as long as it does (the web
// console); it is given the model and a way to write a line to the journal.
using HeadlessCompanion = std::function<std::unique_ptr<QObject>(
    MainModel& model, const std::function<void(const QString&)>& write)>;
int runHeadless(const QString& dataDir, const HeadlessCompanion& companion = {});

// At the exit, once the model has stopped: the records the store could not take get one last
// try. What is still lost, as a line to report; empty when nothing is.
QString lastTryForRecords(RecordWriter& records);
