#pragma once

// The global functions every window and worker uses, in one include.
#include "ClausulaIn.h"
#include "CompanyFunctions.h"
#include "ControlEnabling.h"
#include "HexText.h"
#include "IntegrationFlags.h"
#include "LayoutUsage.h"
#include "RastreioOrigem.h"
#include "RecordChanges.h"
#include "ServerFunctions.h"
#include "TerminalName.h"
#include "ValueLookups.h"
#include "VariantUtils.h"
