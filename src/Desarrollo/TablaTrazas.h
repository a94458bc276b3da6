// Stand-in for the debug overlay tables until that subsystem is built.
#pragma once

void LiberaTablaTrazas();
