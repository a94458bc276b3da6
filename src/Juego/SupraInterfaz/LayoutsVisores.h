// Stand-in for the viewer layout tables until that subsystem is built.
#pragma once

void InitLayoutsVisores();
