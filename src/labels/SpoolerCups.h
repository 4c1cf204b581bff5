#pragma once

#include "labels/MensagemEtiqueta.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Raw jobs through the print spooler (CUPS). Bytes go to the printer unchanged.

// Makes the first installed printer whose name holds the fragment (without regard to case)
// the current printer, then sends the text's UTF-8 bytes to the current printer as one raw
// job named "Spooler Document Name". Returns 0 when the job was scheduled, otherwise the
// spooler's error code: a label the spooler never took must not pass for printed.
int ImprimirTextoRaw(const QString &fragmentoNome, const QString &texto);

// Queues the file as written, as a raw job on the named printer (empty: the current printer).
// Returns 0 when the job was scheduled, otherwise the spooler's error code, or the system's
// error code (errno) when the file cannot be read; each failure is shown through mostrar
// (font 9, error sound).
int ImprimirArquivoSpool(const QString &arquivo, const QString &impressora,
                         const ExibirMensagemEtiqueta &mostrar);

// Sends bytes as one raw job to a printer (empty: the current printer). 0 when scheduled,
// otherwise the spooler's error code; etapa tells which step failed (1 printer, 2 job,
// 3 transfer, 4 scheduling).
int EnviarJobRaw(const QString &impressora, const QByteArray &dados, int *etapa = nullptr);

// Gives the job's bytes once the job exists: 0, or an error code that fails the transfer.
using LerDadosJob = std::function<int(QByteArray &dados)>;

// As above, with the bytes taken when the job is ready for them; when lerDados fails, the
// job is withdrawn and its code returned at the transfer step (3).
int EnviarJobRaw(const QString &impressora, const LerDadosJob &lerDados, int *etapa = nullptr);
