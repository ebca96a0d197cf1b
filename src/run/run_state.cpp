/*
 * Holds the one g_run that the steps of a run share.
 */
#include "run/run_state.h"

run_state g_run;
