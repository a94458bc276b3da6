// Small stateless helpers over entities: life level, held items, passages, byte-key sorting.
#include "Juego/Criaturas/UtilesBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/VolColision.h"

#include <cstring>
#include <vector>

// Answers questions about entities and applies small changes to them, keeping no state here and
// reaching the world through g_Mundo. The public functions check their pointers first and answer
// null, -1, 0, 1, false or nothing at all when one is missing. Windows and doors are told apart by
// casting the entity's type data, so an entity with other data gets the neutral answer. Both
// attach functions place the dummy and then share Engancha, which DetachDummy undoes;
// TestPosicionVision later uses such active dummies as second positions.
int32_t GetNivelVida(const Bicho* b) {
    if (!b || !b->personaje) return 0;
    // Out of action on a harder difficulty shows nothing, except for the one character who
    // always shows his life.
    constexpr int32_t kVaziri = 9;
    if ((b->flagsEstado & 0x21) && GetEstadoPartida().dificultad != 0 && GetIndiceComando(b) != kVaziri) return 0;
    // The gauges come before the life points: an empty first gauge gives 1 even at full life.
    if (!(b->personaje->vida1 > 0)) return 1;
    if (!(b->personaje->vida2 > 0)) return 2;
    const int32_t m = b->vidaMaxima, v = b->vida;
    // Integer thirds: with a maximum of 100 the limits are 66 and 33, so 66 gives 0, 65 and 33
    // give 3, and 32 gives 4.
    if (v >= 2 * m / 3) return 0;
    if (v < m / 3) return 4;
    return 3;
}

Bicho* FindContenidoMarca(Bicho* contenedor, uint32_t tipo, uint8_t sigue) {
    if (!contenedor || !contenedor->contenido) return nullptr;
    Bicho* b = contenedor->contenido->FindTipo(tipo);
    if (b) {
        // The item keeps the byte as given, while its entry takes only zero or non-zero; both are
        // set together so that they agree.
        b->sigueContenedor = sigue;
        contenedor->contenido->SetEnUso(b, sigue != 0);
    }
    return b;
}

void RetiraGastado(Bicho* objeto) {
    if (!objeto) return;
    // RemoveContenido follows only when DropContenidoOculto answers non-zero.
    if (Bicho* portador = objeto->contenedor)
        if (portador->DropContenidoOculto(objeto)) portador->RemoveContenido(objeto);
    objeto->SetVisible(false);
    // The object is queued with the world and not deleted here; with no world it is only hidden.
    if (g_Mundo) g_Mundo->AddBichoABorrar(objeto);
}

void MarcaContenido(Bicho* contenedor, Bicho* objeto, uint8_t sigue) {
    if (!contenedor || !contenedor->contenido || !objeto) return;
    if (!contenedor->contenido->FindEntrada(objeto)) return;
    objeto->sigueContenedor = sigue;
    contenedor->contenido->SetEnUso(objeto, sigue != 0);
}

Bicho* FindTrajeClave(const Bicho* b, int32_t clave1, int32_t clave2) {
    if (!b || !b->contenido) return nullptr;
    for (IteradorLista<EntradaContenido*> it(b->contenido->GetLista()); !it.IsFin(); it.Next()) {
        Bicho* t = it.Get()->bicho;
        if (!t || t->tipo != TPB_TRAJEGENERICO || !t->datosTipo) continue;
        if (t->datosTipo->palabras[0] == clave1 && t->datosTipo->palabras[1] == clave2) return t;
    }
    return nullptr;
}

int32_t* FindEntradaPorObjeto(int32_t* entradas, uint16_t num, int32_t objeto) {
    if (!entradas) return nullptr;
    for (uint16_t i = 0; i < num; i++) {
        // Entry i starts at word 15 * i, so entry 2 starts at word 30 and its object is word 37.
        int32_t* e = entradas + size_t(i) * kPalabrasEntradaObjeto;
        if (e[kPalabraObjeto] == objeto) return e;
    }
    return nullptr;
}

int32_t GetValorAcceso(const Bicho* b) {
    if (!b) return -1;
    // The type code and the class of the data must both match; a window code with other data falls
    // through to -1.
    if (b->tipo == TPB_VENTANA) {
        if (auto* v = dynamic_cast<const DatosVentana*>(b->datosTipo)) return v->escenario;
    } else if (b->tipo == TPB_PUERTA) {
        if (auto* p = dynamic_cast<const DatosPuerta*>(b->datosTipo)) return p->escenario;
    }
    return -1;
}

bool GetParamVentana(const Bicho* ventana, uint32_t* angulo) {
    auto* v = ventana ? dynamic_cast<const DatosVentana*>(ventana->datosTipo) : nullptr;
    if (v && v->tieneMejorAngulo && angulo) *angulo = v->mejorAngulo;
    return false;
}

bool GetParamPuerta(const Bicho* puerta, uint32_t* angulo) {
    auto* p = puerta ? dynamic_cast<const DatosPuerta*>(puerta->datosTipo) : nullptr;
    // Without a best angle the output is left untouched. With one, a null output is allowed, so
    // the call can serve as a plain question.
    if (!p || !p->tieneMejorAngulo) return false;
    if (angulo) *angulo = p->mejorAngulo;
    return true;
}

void OrdenaPorByte(void* registros, int32_t tamano, int32_t num, int32_t offsetClave, bool ascendente) {
    if (!registros || tamano <= 0 || num < 2 || offsetClave < 0 || offsetClave >= tamano) return;
    auto* r = static_cast<uint8_t*>(registros);
    // Room for one record during a swap. Records move as raw bytes, so they must be types that can
    // be copied with memcpy.
    std::vector<uint8_t> temporal(size_t(tamano), 0);
    auto clave = [&](int32_t i) { return r[size_t(i) * size_t(tamano) + size_t(offsetClave)]; };
    for (int32_t i = 0; i < num - 1; i++) {
        int32_t elegido = i;
        // The strict comparison keeps the earliest of equal keys, but the swap can still reorder
        // equals: keys 2a, 2b, 1 ascending become 1, 2b, 2a.
        for (int32_t j = i + 1; j < num; j++) {
            if (ascendente ? clave(j) < clave(elegido) : clave(j) > clave(elegido)) elegido = j;
        }
        if (elegido == i) continue;
        uint8_t* a = r + size_t(i) * size_t(tamano);
        uint8_t* b = r + size_t(elegido) * size_t(tamano);
        std::memcpy(temporal.data(), a, size_t(tamano));
        std::memcpy(a, b, size_t(tamano));
        std::memcpy(b, temporal.data(), size_t(tamano));
    }
}

namespace {

// Marks a soldier whose dummy stands at a passage.
constexpr uint32_t kFlagDummyEnganchado = 0x200;

void MarcaSoldado(Bicho* b, bool enganchado) {
    if (b->tipo != TPB_SOLDADO) return;
    if (enganchado)
        b->flagsA |= kFlagDummyEnganchado;
    else
        b->flagsA &= ~kFlagDummyEnganchado;
}

// The shared end of both attach functions. The caller must have placed the dummy already, since it
// joins the world's active dummies here.
int Engancha(Bicho* b, Dummy* d) {
    if (g_Mundo) g_Mundo->ActivaDummy(d);
    d->ApplyOpcionModelo();
    MarcaSoldado(b, true);
    return 0;
}

// The -1 for a missing polygon or sector is why TestPosicionVision checks for zero or more before
// comparing: two unknown scenarios must not count as the same.
int32_t EscenarioDe(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

} // namespace

int AttachDummy(Bicho* b, Bicho* ventana) {
    auto* v = ventana ? dynamic_cast<const DatosVentana*>(ventana->datosTipo) : nullptr;
    if (!b || !b->dummy || !v || !v->tienePos) return 1;
    b->dummy->CopiaDe(*v);
    return Engancha(b, b->dummy);
}

void DetachDummy(Bicho* b) {
    if (!b || !b->dummy) return;
    b->dummy->Hide();
    b->dummy->ResetOpcionModelo();
    if (g_Mundo) g_Mundo->DesactivaDummy(b->dummy);
    MarcaSoldado(b, false);
}

int AttachDummy2(Bicho* b, Bicho* objeto) {
    if (!b || !b->dummy || !objeto || !objeto->datosTipo) return 1;
    // Data that is neither a window's nor a door's returns 1 before the dummy is moved or
    // activated.
    if (auto* v = dynamic_cast<const DatosVentana*>(objeto->datosTipo)) {
        b->dummy->SetPosicion(v->pos, v->poligono, v->angulo);
    } else if (auto* p = dynamic_cast<const DatosPuerta*>(objeto->datosTipo)) {
        b->dummy->SetPosicion(p->pos, p->poligono, p->angulo);
    } else {
        return 1;
    }
    return Engancha(b, b->dummy);
}

void DetachDummy2(Bicho* b) { DetachDummy(b); }

int OrientaMotorHacia(Bicho* b, const Bicho* objetivo) {
    if (!b || !objetivo || !b->motor) return 0;
    // The heading uses the x and y offsets only; a difference in height does not matter.
    b->motor->GirarA(AnguloDeVector(objetivo->pos[0] - b->pos[0], objetivo->pos[1] - b->pos[1]));
    return 0;
}

void GetAnguloVista(uint32_t* angulo, const Bicho* b) {
    if (!angulo) return;
    auto* v = b ? dynamic_cast<const DatosVentana*>(b->datosTipo) : nullptr;
    *angulo = v && v->gemela ? v->gemela->angulo : 0;
}

void GetAnguloVista2(uint32_t* angulo, const Bicho* b) {
    if (!angulo) return;
    auto* p = b ? dynamic_cast<const DatosPuerta*>(b->datosTipo) : nullptr;
    *angulo = p && p->gemela ? p->gemela->angulo : 0;
}

bool TestPosicionVision(const Bicho* a, const Bicho* b) {
    if (!a || !b) return false;
    // A dummy without the active flag is ignored, so a position left from an earlier use cannot
    // count.
    const Dummy* da = a->dummy && (a->dummy->flags & Dummy::FL_DUMMY_ACTIVO) ? a->dummy : nullptr;
    const Dummy* db = b->dummy && (b->dummy->flags & Dummy::FL_DUMMY_ACTIVO) ? b->dummy : nullptr;
    const int32_t ea = EscenarioDe(a->poligono), eb = EscenarioDe(b->poligono);
    const float *pa = nullptr, *pb = nullptr;
    uint32_t rumbo = b->angulo;
    // The cases run from the most direct: both bodies in one scenario, then a's dummy beside b,
    // then b's dummy beside a, and last both dummies in one sector. The first match decides the
    // positions and the heading.
    if (ea >= 0 && ea == eb) {
        pa = a->pos, pb = b->pos;
    } else if (da && da->GetEscenario() >= 0 && da->GetEscenario() == eb) {
        pa = da->pos, pb = b->pos;
    } else if (db && db->GetEscenario() >= 0 && db->GetEscenario() == ea) {
        // b stands here through its dummy, which faces its own way.
        pa = a->pos, pb = db->pos, rumbo = db->angulo;
    } else if (da && db && da->poligono && db->poligono && da->poligono->GetSector() == db->poligono->GetSector()) {
        pa = da->pos, pb = db->pos, rumbo = db->angulo;
    } else {
        return false;
    }
    // Compares the direction from b to a with b's heading. A full turn is 2^32, so 0x40000000 is
    // 90 degrees: 89 degrees off is in front, exactly 90 is not.
    return DiferenciaAngulo(AnguloDeVector(pa[0] - pb[0], pa[1] - pb[1]), rumbo) < 0x40000000u;
}
