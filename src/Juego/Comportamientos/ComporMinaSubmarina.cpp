// The sea mine.
#include "Juego/Comportamientos/ComporMinaSubmarina.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoEscenario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <new>

namespace {

// The position under "POSIRTRASDESACTIVAR" on the floor of its scenario; false when it names none.
bool LeePosRemolque(const NodoMsb* n, PosMundo& pos) {
    char esc[32] = {};
    n->GetNombreTag("ESC", esc, "");
    const NodoMsb* xyz = n->FindTag("XYZ");
    // An empty scenario name or a missing world gives -1, which leaves the sector null and fails
    // below.
    const int32_t i = esc[0] && g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    Sector* s = i >= 0 ? g_Mundo->GetSector(uint32_t(i)) : nullptr;
    if (!s || !xyz || xyz->GetNumElementos() != 3) return false;
    xyz->GetVector3(pos.x, pos.y, pos.z);
    // pos already holds the coordinates when no floor is found, so a caller must discard it on
    // false, as Init does.
    pos.poligono = s->FindPoligonoZ(pos.x, pos.y, pos.z);
    return pos.poligono != nullptr;
}

} // namespace

ComporMinaSubmarina::ComporMinaSubmarina() { Limpia(); }

ComporMinaSubmarina::~ComporMinaSubmarina() { DestroyBase(); }

// Besides the flags, this destroys any cable effect still running. In datos, flagA is raised by
// disarming and flagB by exploding.
void ComporMinaSubmarina::Limpia() {
    datos = DatosEspecificos();
    enLista = dummyRegistrado = impactada = tocada = remolcando = 0;
    manipulador = nullptr;
    eventoDesactivar = 0;
    posRemolque = PosMundo();
    cable.reset();
}

void ComporMinaSubmarina::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporMinaSubmarina::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    if (!parametros) return 0;
    char evento[32] = {};
    parametros->GetCadenaTag("EVENTO_AL_DESACTIVAR", evento, int32_t(sizeof evento), "");
    eventoDesactivar = IdCuatroLetras(evento);
    // The tow position is optional, and a bad one is only reported: Init still succeeds and the
    // position is reset.
    if (const NodoMsb* p = parametros->FindTag("POSIRTRASDESACTIVAR")) {
        if (!LeePosRemolque(p, posRemolque)) {
            std::fprintf(stderr, "kstv2: sea mine: POSIRTRASDESACTIVAR names no floor\n");
            posRemolque = PosMundo();
        }
    }
    return 0;
}

void ComporMinaSubmarina::Marca(Bicho* dueno) {
    dueno->tipo = TPB_MINA_SUBMARINA;
    // The owner points into this object, so QuitaBicho has to take the pointer back before the
    // behaviour goes away.
    dueno->datosTipo = &datos;
}

// Puts the dummy above the mine, in the scenario that its dive exit leads to: a mine at x 100, y
// 40 gets its dummy at 100, 40 and the floor's height there. False means only that there is no
// such scenario; a missing floor or dummy leaves the dummy unmoved and still returns true.
bool ComporMinaSubmarina::ColocaDummy() {
    const int32_t destino = g_Mundo ? g_Mundo->GetDestinoSalidaBuceo(bicho->escenario) : -1;
    if (destino < 0) return false;
    Sector* s = g_Mundo->GetSector(uint32_t(destino));
    PoligonoSuelo* p = s ? s->FindPoligonoFirme(bicho->pos[0], bicho->pos[1]) : nullptr;
    if (p && bicho->dummy) {
        const float en[3] = {bicho->pos[0], bicho->pos[1], p->GetAlturaEn(bicho->pos[0], bicho->pos[1])};
        bicho->dummy->SetPosicion(en, p, bicho->angulo);
    }
    return true;
}

int ComporMinaSubmarina::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    Marca(dueno);
    dueno->flagsA |= kBitObstaculo;
    dueno->flagsB |= kBitMinaAgua;
    if (g_Mundo) g_Mundo->AddBichoAListas(dueno, LISTA_SELE);
    enLista = 1;
    bool superficie = true;
    // A loaded mine may already have dummyRegistrado set; its dummy is then not activated again
    // and the surface counts as found.
    if (!dummyRegistrado && dueno->dummy) {
        if (g_Mundo) g_Mundo->ActivaDummy(dueno->dummy);
        superficie = ColocaDummy();
        dueno->dummy->flags &= ~Dummy::FL_DUMMY_SELECCIONABLE;
        dummyRegistrado = 1;
    } else if (!dummyRegistrado) {
        superficie = g_Mundo && g_Mundo->GetDestinoSalidaBuceo(dueno->escenario) >= 0;
    }
    dueno->SetVisible(true);
    // The check is reported last: when it returns 1, the owner has already been attached, marked
    // and listed.
    return superficie ? 0 : 1;
}

void ComporMinaSubmarina::SueltaDummy() {
    if (!dummyRegistrado) return;
    // Lowered before anything else, so a second call does nothing; Explota and QuitaBicho may both
    // get here for the same mine.
    dummyRegistrado = 0;
    if (!bicho || !bicho->dummy) return;
    if (g_Mundo) g_Mundo->DesactivaDummy(bicho->dummy);
    bicho->dummy->ResetOpcionModelo();
}

void ComporMinaSubmarina::QuitaBicho() {
    if (bicho) {
        // The type and data are cleared only if they are still this mine's, so values set by
        // another behaviour survive.
        if (bicho->tipo == TPB_MINA_SUBMARINA) bicho->tipo = TPB_NULO;
        if (bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
        bicho->flagsA &= ~kBitObstaculo;
        if (enLista && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
        enLista = 0;
        SueltaDummy();
    }
    Compor::QuitaBicho();
}

// Explosion raises this event as well as disarming. Each of the two refuses to run after the
// other, so it goes out at most once; an id of 0 raises nothing.
void ComporMinaSubmarina::LanzaEvento() {
    if (eventoDesactivar && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoDesactivar);
}

void ComporMinaSubmarina::Desarma() {
    // Once: a second order would leave a second cable behind.
    if (IsDesactivada() || IsExplotada()) return;
    datos.flagA = 1;
    LanzaEvento();
    // Without a tow position or a motor the disarmed mine stays where it is, but the cable effect
    // is still launched.
    if (TienePosRemolque() && bicho->motor) {
        bicho->SetAnimacion2d("DESACTIVADA");
        const float destino[3] = {posRemolque.x, posRemolque.y, posRemolque.z};
        bicho->motor->IrAPuntoConVelocidad(destino, kVelocidadRemolque);
        remolcando = 1;
    }
    cable.reset(new (std::nothrow) EfectoEscenario);
    // A non-zero result from Lanza means the effect did not start, so it is dropped and Update has
    // nothing to step.
    if (cable &&
        cable->Lanza(bicho->escenario, bicho->pos, bicho->angulo, kTamanoCable, kTamanoCable, 0.0f, "CABLEMINA.AN2", 1))
        cable.reset();
}

void ComporMinaSubmarina::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    switch (evento) {
        case MSG_IMPACTO: {
            // The mine keeps no radius: only a creature right on it spares it.
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            if (m && ImpactoActivaExplosivo(bicho, *m, 0.0f)) impactada = 1;
            break;
        }
        case MSG_TOCA: {
            const auto* quien = reinterpret_cast<const Bicho*>(parametro);
            if (quien && quien != manipulador && quien->bando != BANDO_ALEMAN) tocada = 1;
            break;
        }
        case MSG_DESARMAR: Desarma(); break;
        case MSG_PON_MANIPULADOR:
            // The first handler keeps the mine until it lets go itself: a second one is ignored,
            // and its release message does not free the first.
            if (!manipulador) manipulador = reinterpret_cast<Bicho*>(parametro);
            break;
        case MSG_QUITA_MANIPULADOR:
            if (manipulador == reinterpret_cast<Bicho*>(parametro)) manipulador = nullptr;
            break;
        default: break;
    }
}

void ComporMinaSubmarina::Update() {
    if (!activo || !bicho) return;
    if (cable) cable->Update();
    if (remolcando) {
        // The dummy is placed again on each update of the tow, so it follows the mine as it moves.
        ColocaDummy();
        // A missing motor counts as a failed trip, so the tow ends instead of waiting forever.
        const int32_t e = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
        if (e == Motor::ESTADO_HECHO || e == Motor::ESTADO_FALLIDO) {
            bicho->SetVisible(false);
            if (Dummy* d = bicho->dummy) {
                d->Hide();
                d->flags |= Dummy::FL_DUMMY_SELECCIONABLE;
                if (g_Mundo) g_Mundo->DesactivaDummy(d);
            }
            // The owner is handed to the world for removal rather than deleted here, since this
            // method goes on using the object.
            if (g_Mundo) g_Mundo->AddBichoABorrar(bicho);
            remolcando = 0;
        }
    }
    // Triggers are tested after the tow step, and a disarmed mine ignores them, even those raised
    // before it was disarmed.
    if ((impactada || tocada) && !IsExplotada() && !IsDesactivada()) Explota();
}

void ComporMinaSubmarina::Explota() {
    Dummy* d = bicho->dummy;
    if (g_Mundo) {
        g_Mundo->AddExplosion(bicho->pos, bicho->poligono, 2, bicho);
        // The blast and its effect are repeated at the dummy, so the explosion also reaches the
        // scenario above.
        if (d) g_Mundo->AddExplosion(d->pos, d->poligono, 2, bicho);
        g_Mundo->AddEfectoExplosion(bicho->pos, bicho->poligono, 3);
        if (d) g_Mundo->AddEfectoExplosion(d->pos, d->poligono, 3);
    }
    if (d)
        PlaySonidoEnPos(IdCuatroLetras("EXB1"), Vec3{d->pos[0], d->pos[1], d->pos[2]}, d->GetEscenario(), nullptr,
                        1.0f);
    bicho->SetVisible(false);
    if (d) d->Hide();
    // impactada and tocada stay set, so this flag is what stops Update from exploding the mine
    // again on the next tick.
    datos.flagB = 1;
    if (enLista && g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
    enLista = 0;
    // Comes after the last use of the dummy's position, because it deactivates the dummy and
    // resets its model option.
    SueltaDummy();
    LanzaEvento();
}

int ComporMinaSubmarina::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    bool falla = SerializaRefBichoExistente(grabar, manipulador, s) != 0;
    if (!falla) {
        s->SerializaUint8(grabar, enLista);
        s->SerializaUint8(grabar, dummyRegistrado);
        s->SerializaUint8(grabar, impactada);
        s->SerializaUint8(grabar, tocada);
        s->SerializaInt32(grabar, eventoDesactivar);
        s->SerializaUint8(grabar, remolcando);
        s->SerializaUint8(grabar, datos.flagA);
        s->SerializaUint8(grabar, datos.flagB);
        falla = SerializaPosMundo(grabar, posRemolque, s) != 0;
    }
    if (!falla) {
        int32_t hayCable = cable ? 1 : 0;
        s->SerializaInt32(grabar, hayCable);
        // The word must be 0 or 1; any other value, such as 7, means a damaged block, and loading
        // stops before a cable is created.
        if (!grabar && hayCable != 0 && hayCable != 1) falla = true;
        if (!falla && hayCable) {
            // The effect has to exist before it can read its own fields; a failed allocation fails
            // the whole load.
            if (!grabar) cable.reset(new (std::nothrow) EfectoEscenario);
            falla = !cable || cable->Serializa(grabar, s) != 0;
        }
    }
    if (falla || s->HayError()) {
        Libera();
        return 1;
    }
    // The owner's data pointer is not part of this block, so it is aimed at this object's datos
    // again after loading.
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
