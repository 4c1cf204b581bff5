#pragma once

#include <QString>
#include <QStringList>

// The folder of the temporary label print files: the system's temporary folder + "TORVA/",
// created with its missing parents.
QString PastaArquivosEtiqueta();

// Claims a new, empty print file for a box: "etiqueta_<box>", or when that exists
// "etiqueta_<box>" + the current time "ddMMyy_hh_mm_ss", tried at most 11 times. The name is
// claimed atomically, so two jobs never share a file. Characters of the box number that could
// leave the folder are replaced by "_". Empty when no free name was found.
QString CriarArquivoEtiqueta(const QString &numeroCaixa);

// Writes the lines, each ended by a carriage return and line feed, in the system's 8-bit
// encoding. False on any write failure.
bool GravarArquivoEtiqueta(const QString &caminho, const QStringList &linhas);
