#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// The company of the database session and its registry data.

// Name of a company in upper case (letters a to z only); "<Todas>" for zero or a negative
// code, without asking the database; empty text when no company has that code.
QString NomeEmpresa(double codigoEmpresa);

// Logo of the session's company; a null image when there is none or anything fails.
QImage LogotipoEmpresa();

// The company selected on the database session, as an integer (a null company reads as 0).
QVariant EmpresaAtual();
