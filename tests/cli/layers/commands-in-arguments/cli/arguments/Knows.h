#pragma once

// A file of the arguments that includes a command: the layers' check must refuse it.
#include "cli/commands/CalcCommand.h"
