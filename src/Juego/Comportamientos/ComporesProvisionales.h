// Stand-ins for the registered behaviours until each is built: every one derives from the
// behaviour base and keeps its defaults.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporBombilla.h"
#include "Juego/Comportamientos/ComporBombillaMovil.h"
#include "Juego/Comportamientos/ComporLuzAlarma.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/ComporGloboAerostatico.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaCorrediza.h"
#include "Juego/Comportamientos/ComporPuertaGaraje.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/ComporRadio.h"
#include "Juego/Comportamientos/ComporTelefono.h"
#include "Juego/Comportamientos/ComporVallaElectrificable.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporesEscenario.h"

#include "Juego/Comportamientos/ComporArmaFuego.h"
#include "Juego/Comportamientos/ComporBombaRetardo.h"
#include "Juego/Comportamientos/ComporBoya.h"
#include "Juego/Comportamientos/ComporCajaGranadas.h"
#include "Juego/Comportamientos/ComporCamion.h"
#include "Juego/Comportamientos/ComporCargador.h"
#include "Juego/Comportamientos/ComporCuchillo.h"
#include "Juego/Comportamientos/ComporExplosionGas.h"
#include "Juego/Comportamientos/ComporExplosionMolotov.h"
#include "Juego/Comportamientos/ComporLanchaMotora.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/ComporLanzallamas.h"
#include "Juego/Comportamientos/ComporMina.h"
#include "Juego/Comportamientos/ComporNotificadorImpacto.h"
#include "Juego/Comportamientos/ComporTirachinas.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Comportamientos/ComporZodiac.h"
#include "Juego/Comportamientos/ComporesObjeto.h"
#include "Juego/Registros/ListasClases.h"

// Turns the list of registered behaviours into one declaration step per entry, letting each entry
// choose how it is declared. The helper glues the entry's second argument onto KSTV_PROVISIONAL_
// and calls the resulting macro with the prefix Compor and the class name, so an entry (Puerta,
// M1) would become KSTV_PROVISIONAL_M1(Compor, Puerta). The list is then expanded once and the
// helper is undefined, which frees its name for other lists.
#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Compor, Clase)
// The same helper serves both of the list's macro parameters, so entries under either one are
// handled alike. A new kind of entry needs its KSTV_PROVISIONAL_ macro defined before this line,
// or the glued name stays an unknown identifier and the build fails.
KSTV_CLASES_COMPOR(KSTV_X, KSTV_X)
#undef KSTV_X
