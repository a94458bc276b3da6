// The senses of an entity: its vision, hearing and smell.
#pragma once

#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Olfato.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sentidos/VistaTriangular.h"
