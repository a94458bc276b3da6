// Stand-in for the drawing area until that subsystem is built.
#pragma once

class GEAreaDibujo {};
