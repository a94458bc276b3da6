// The entity's dummy: its record, placements, graphics forwarding and saved form.
#include "Juego/Bichos/Dummy.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Gives an entity a second body elsewhere in the world, with its own place, graphics and collision
// volume. Load builds it from the entity's record; CopiaPosicion, CopiaDe and SetPosicion then
// store a new place, which the graphics and volume take up either at once or in UpdateGrafico and
// InsertaEnMundo. The graphics, shape and volume are owned here and destroyed by FreeGraficos.
// tipoVolumen must always agree with the class behind volumen, because the code casts on it. A
// restore reads SerializaVolumen before Serializa, which keeps the volume already read.
int32_t EscenarioDe(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

// The body of a (class body) record.
NodoMsb* CuerpoDe(const NodoMsb* v) { return v ? v->GetElemento(1) : nullptr; }

} // namespace

Dummy::Dummy() { RefSegura::InitAncla(&ancla); }

Dummy::~Dummy() { FreeGraficos(); }

int32_t Dummy::GetEscenario() const { return EscenarioDe(poligono); }

// Hands out the same member each time, rewritten from the current fields, so a holder of the
// pointer sees a new place after the next call without fetching it again.
PuntoManejo* Dummy::GetPuntoManejo() {
    puntoManejo.dueno = bicho;
    puntoManejo.pos = PosMundo{pos[0], pos[1], pos[2], poligono};
    return &puntoManejo;
}

// Nulling the pointers makes this repeatable, as the destructor runs it again after a Release.
// tipoVolumen drops to 0 together with the volume so that the pair stays in agreement.
void Dummy::FreeGraficos() {
    RegistroVolumenes::Destruye(volumen);
    RegistroAnimadores::Destruye(animador);
    DestruyeObjeto(animador2d);
    RegistroFormas::Destruye(volcolision);
    volumen = nullptr;
    animador = nullptr;
    animador2d = nullptr;
    volcolision = nullptr;
    tipoVolumen = 0;
}

void Dummy::Release() {
    // A Load that failed has already freed its graphics and left cargado at 0, so there is nothing
    // to do for it here.
    if (!cargado) return;
    FreeGraficos();
    cargado = 0;
}

// The pointers are dropped, not destroyed: whatever they own must be freed beforehand, as Load
// does for a loaded dummy. The anchor and the grid entry are left as they are.
void Dummy::Reset() {
    bicho = nullptr;
    volumen = nullptr;
    animador = nullptr;
    animador2d = nullptr;
    volcolision = nullptr;
    std::memset(pos, 0, sizeof pos);
    poligono = nullptr;
    sesgo = angulo = 0;
    tipoVolumen = 0;
    flags = 0;
    percepcion = 0;
    cargado = 0;
    // With the entity and place already cleared, this empties the handling point as well.
    GetPuntoManejo();
}

// Element 0 of the record names the class and element 1 is its body. "Animador2d" makes a
// RepresentacionObjeto directly, and other names go through the animator registry; an empty name
// makes nothing and fails. bicho must be set before the call, as its scenario and name are read
// here.
int Dummy::LoadAnimador(const NodoMsb* v) {
    char clase[50] = {};
    if (const NodoMsb* e = v ? v->GetElemento(0) : nullptr) e->CopyCadena(clase, sizeof clase);
    NodoMsb* cuerpo = CuerpoDe(v);
    if (std::strcmp(clase, "Animador2d") == 0) {
        auto* r = CreaObjeto<RepresentacionObjeto>();
        if (r && cuerpo && r->Load(cuerpo, bicho->escenario) == 0)
            animador2d = r;
        else
            DestruyeObjeto(r);
    } else if (Animador* a = clase[0] ? RegistroAnimadores::Create(clase) : nullptr) {
        // The animator is stored only once Init has succeeded. A failed one is destroyed here, so
        // the member stays null and the result is 1.
        if (cuerpo && a->Init(bicho->GetNombreToken(), cuerpo, bicho->escenario, 1) == 0) {
            a->SetBicho(bicho);
            animador = a;
        } else {
            RegistroAnimadores::Destruye(a);
        }
    }
    return animador || animador2d ? 0 : 1;
}

int Dummy::Load(Bicho* e, const NodoMsb* nodo) {
    if (cargado) FreeGraficos();
    // Reset clears the flags, so this one is carried across the reload; the others start again
    // from zero.
    const uint32_t conservados = flags & FL_DUMMY_INSERTANDO_MUNDO;
    Reset();
    flags = conservados;
    bicho = e;
    // Starts as a failure so that a null entity is refused. With an entity, a record without
    // ANIMADOR gives 0: a dummy may have no graphics at all.
    int r = 1;
    if (e) {
        std::memcpy(pos, e->pos, sizeof pos);
        poligono = e->poligono;
        angulo = e->angulo;
        GetPuntoManejo();
        const NodoMsb* anim = nodo ? nodo->FindTag("ANIMADOR") : nullptr;
        r = anim ? LoadAnimador(anim) : 0;
    }
    // A loaded dummy starts hidden at its entity's place, until SetPosicion or CopiaDe shows it.
    Hide();
    const NodoMsb* vol = nodo ? nodo->FindTag("VOLCOLISION") : nullptr;
    // The collision shape is optional, but once the record names one, an unknown class, a missing
    // body or a failed read makes the whole load fail.
    if (r == 0 && vol) {
        char clase[256] = {};
        if (const NodoMsb* c = vol->GetElemento(0)) c->CopyCadena(clase, sizeof clase);
        volcolision = clase[0] ? RegistroFormas::Create(clase) : nullptr;
        NodoMsb* cuerpo = CuerpoDe(vol);
        if (!volcolision || !cuerpo || volcolision->Load(cuerpo)) r = 1;
    }
    if (r) {
        // Frees what was built before the failure, for example an animator whose collision shape
        // could not be read. cargado stays 0.
        FreeGraficos();
        return 1;
    }
    cargado = 1;
    return 0;
}

// The flag and the graphics change together because TestVisible reads the flag for a 3D model but
// the object's own field for a 2D one.
void Dummy::Hide() {
    if (animador) animador->ShowModelo(false);
    if (animador2d) animador2d->visible = 0;
    flags &= ~FL_DUMMY_PINTABLE;
}

void Dummy::Show() {
    if (animador) animador->ShowModelo(true);
    if (animador2d) animador2d->visible = 1;
    flags |= FL_DUMMY_PINTABLE;
}

// Only stores the place and ends any lean. The graphics follow in UpdateGrafico and
// InsertaEnMundo, a cylinder volume in InsertaEnMundo, and visibility is left unchanged.
void Dummy::CopiaPosicion(const Colocacion& c) {
    poligono = c.poligono;
    std::memcpy(pos, c.pos, sizeof pos);
    angulo = c.angulo;
    sesgo = 0;
    if (animador) animador->ActivaAsomado(false);
    flags &= ~FL_DUMMY_ASOMADO_CON_BIAS;
    GetPuntoManejo();
}

void Dummy::CopiaDe(const DatosVentana& v) {
    // The old scenario has to be taken before the polygon is overwritten, as the scene change
    // below compares the two.
    const int32_t antes = EscenarioDe(poligono), despues = EscenarioDe(v.poligono);
    std::memcpy(pos, v.pos, sizeof pos);
    poligono = v.poligono;
    angulo = v.angulo;
    sesgo = 0;
    GetPuntoManejo();
    // A complete frame: the character leans out of it.
    if (v.tieneMarco) {
        flags |= FL_DUMMY_ASOMADO_CON_BIAS;
        if (animador) {
            animador->SetAsomado(v.marco[0], v.marco[1], v.alturaMarco);
            animador->ActivaAsomado(true);
        }
    } else {
        flags &= ~FL_DUMMY_ASOMADO_CON_BIAS;
        if (animador) animador->QuitaAsomado();
    }
    // Without a floor polygon the dummy stands in no scenario, so it is hidden just as when the
    // window asks for no dummies.
    if (!v.poligono || (v.flags & DatosVentana::NO_DIBUJA_DUMMYS))
        Hide();
    else
        Show();
    if (animador2d) {
        std::memcpy(animador2d->pos, pos, sizeof pos);
        animador2d->escenario = despues;
    }
    if (animador) {
        // Also runs when there was no scenario before: -1 to 4 and 4 to 5 set the scene, while 4
        // to 4 leaves it alone.
        if (despues != antes || antes < 0) animador->SetEscenario(despues, v.poligono);
        const float dx = v.marco[1][0] - v.marco[0][0], dy = v.marco[1][1] - v.marco[0][1];
        // Half the horizontal distance between the frame's two points: (0,0) and (30,40) lie 50
        // apart and give 25.
        animador->SetCilindro(0.5f * std::sqrt(dx * dx + dy * dy), 22.0f);
        // The graphic goes to the window's own leaning point, while pos keeps the reference point
        // copied above.
        animador->SetPosGrafico(v.asomado);
    }
    // A cylinder left by an earlier SetPosicion is replaced by a partition here. If none can be
    // made, the dummy is left without a volume.
    if (Esfera* m = VolumenDeTipo(kVolumenMampara)) {
        static_cast<Mampara*>(m)->Init(v.marco[0], v.marco[1], v.alturaMarco, 0);
        m->sector = despues;
    }
}

// Reuses the volume when it is already of the wanted kind; otherwise the old one is destroyed
// first. A failed creation leaves kind 0, so the next placement tries again. Callers cast the
// result according to the kind they asked for.
Esfera* Dummy::VolumenDeTipo(int32_t tipo) {
    if (volumen && tipoVolumen == tipo) return volumen;
    RegistroVolumenes::Destruye(volumen);
    volumen = RegistroVolumenes::Create(tipo == kVolumenMampara ? "Mampara" : "Cilindro");
    tipoVolumen = volumen ? tipo : 0;
    return volumen;
}

void Dummy::SetPosicion(const float (&p)[3], PoligonoSuelo* pol, uint32_t ang) {
    const int32_t antes = EscenarioDe(poligono), despues = EscenarioDe(pol);
    std::memcpy(pos, p, sizeof pos);
    poligono = pol;
    angulo = ang;
    sesgo = 0;
    GetPuntoManejo();
    // The graphics change scene only when the scenario does.
    if (antes >= 0 && despues >= 0 && antes != despues) {
        if (animador) animador->SetPosicion(ang, p[0], p[1], p[2], pol, despues);
        if (animador2d) animador2d->escenario = despues;
    }
    // Shows the dummy whatever the polygon, where CopiaDe hides it without one.
    Show();
    flags |= FL_DUMMY_VISIBLE;
    if (animador) animador->SetPosGrafico(p);
    if (Esfera* v = VolumenDeTipo(kVolumenCilindro)) {
        // Without a collision shape the cylinder is made with zero radius and height, but it still
        // follows the dummy.
        const float radio = volcolision ? volcolision->GetRadio() : 0.0f;
        const float altura = volcolision ? volcolision->GetAltura() : 0.0f;
        static_cast<Cilindro*>(v)->Init(radio, altura);
        std::memcpy(v->pos, p, sizeof v->pos);
        v->sector = despues;
    }
    if (animador) animador->ActivaAsomado(false);
    flags &= ~FL_DUMMY_ASOMADO_CON_BIAS;
}

// The 3D model turns by angulo plus sesgo, while the 2D one takes angulo alone. The placements
// here set sesgo to 0, so an offset has to be set again after each of them.
void Dummy::UpdateGrafico() {
    if (animador) animador->SetPosicion(angulo + sesgo, pos[0], pos[1], pos[2], poligono, GetEscenario());
    if (animador2d) {
        std::memcpy(animador2d->pos, pos, sizeof pos);
        animador2d->angulo = angulo;
    }
}

void Dummy::UpdateAnimador() {
    if (animador) animador->ColocaObjetoEscena(angulo + sesgo, pos, poligono, GetEscenario());
}

void Dummy::InsertaEnMundo() {
    // In the night lighting mode the dummy takes the light at its place, as characters do; the
    // light lists it among the objects it lights this tick, and its graphics take the light.
    if (g_Mundo && g_Mundo->modoLuz == 1) {
        Mundo::IluminacionObjeto luz;
        g_Mundo->IluminaObjeto(pos, GetEscenario(), luz);
        if (luz.iluminado) {
            flags |= FL_DUMMY_ILUMINADO;
            // The check keeps the dummy from being listed twice by the same light if this step
            // runs again.
            if (luz.luz && !luz.luz->objetosIluminados.Contiene(this)) luz.luz->objetosIluminados.Add(this);
        } else {
            flags &= ~FL_DUMMY_ILUMINADO;
        }
        if (animador2d)
            animador2d->SetFlagEscena(luz.iluminado);
        else if (animador)
            animador->SetIluminacion(luz.iluminado != 0, luz.valor1, luz.valor2);
    }
    if (animador)
        animador->UpdateModelo(angulo + sesgo, pos, poligono);
    else if (animador2d)
        animador2d->Update();
    Sector* s = poligono ? poligono->GetSector() : nullptr;
    if (volumen && tipoVolumen == kVolumenCilindro) {
        // The cylinder's own size is passed back unchanged, so only its place moves.
        volumen->SetPosicion(pos, volumen->tamano);
        // Without a floor sector the volume keeps its last sector number.
        if (s) volumen->sector = s->GetIndice();
    }
    if (!g_Mundo) return;
    // Where the dummy stands now, in the grid of its floor's sector.
    RejillaBichos* r = s && s->rejillasBichos[1].IsConstruida() ? &s->rejillasBichos[1] : nullptr;
    int32_t columna = 0, fila = 0;
    if (r) r->GetCeldaAcotada(pos[0], pos[1], columna, fila);
    const uint32_t tick = g_Mundo->tickJuego;
    // The grids are refilled every tick, so an entry counts only in the tick that made it. An
    // older one names a cell the dummy is no longer held in, and nothing may be removed from
    // there.
    const bool entrado = enRejilla.rejilla && enRejilla.tick == tick;
    // Entered this tick in cell (3,4) and now standing in (3,5), the dummy is taken out of the
    // first and entered in the second. In the next tick it is entered without a removal. If grid,
    // cell and tick all match, nothing is done.
    if (!entrado || enRejilla.rejilla != r || enRejilla.columna != columna || enRejilla.fila != fila) {
        if (entrado) enRejilla.rejilla->QuitaEnte(this, enRejilla.columna, enRejilla.fila);
        // Cleared before entering, so that a dummy without a usable grid is recorded in none.
        enRejilla = EnRejilla{};
        if (r) EntraEnRejilla(*r, tick);
    }
}

// Records the grid, cell and tick along with the entry. InsertaEnMundo compares them, and without
// the record it would enter the dummy a second time in the same tick.
void Dummy::EntraEnRejilla(RejillaBichos& r, uint32_t tick) {
    if (!r.IsConstruida()) return;
    r.GetCeldaAcotada(pos[0], pos[1], enRejilla.columna, enRejilla.fila);
    r.AddEnte(this);
    enRejilla.rejilla = &r;
    enRejilla.tick = tick;
}

bool Dummy::TestVisible() const {
    if (animador) return (flags & FL_DUMMY_PINTABLE) != 0;
    return animador2d && animador2d->visible;
}

int Dummy::SerializaVolumen(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load replaces the old volume, so that one is destroyed before the class is read.
    if (!grabar) {
        RegistroVolumenes::Destruye(volumen);
        volumen = nullptr;
    }
    if (RegistroVolumenes::SerializaClase(grabar, volumen, s)) return 1;
    if (volumen && volumen->Serializa(grabar, s)) return 1;
    if (grabar) return s->HayError() ? 1 : 0;
    // The kind word read before must name the class read here: the placements take the volume
    // as that kind.
    const char* clase = RegistroVolumenes::GetNombreDe(volumen);
    // No volume counts as kind 0, and a class that is neither of the two as -1, which is not a
    // kind the placements set.
    const int32_t tipo = !volumen                                       ? 0
                         : clase && std::strcmp(clase, "Mampara") == 0  ? kVolumenMampara
                         : clase && std::strcmp(clase, "Cilindro") == 0 ? kVolumenCilindro
                                                                        : -1;
    // On a mismatch volume and kind are cleared together: a cylinder read under the partition's
    // kind would otherwise be cast to Mampara later.
    if (s->HayError() || tipo != tipoVolumen) {
        RegistroVolumenes::Destruye(volumen);
        volumen = nullptr;
        tipoVolumen = 0;
        return 1;
    }
    return 0;
}

int Dummy::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // The own volume, read before this part, stays.
        Esfera* propio = volumen;
        const int32_t tipo = tipoVolumen;
        // FreeGraficos destroys the volume and zeroes its kind, so the pointer is hidden from it
        // during the call and both values are put back afterwards.
        volumen = nullptr;
        FreeGraficos();
        volumen = propio;
        tipoVolumen = tipo;
    }
    if (RegistroAnimadores::SerializaClase(grabar, animador, s)) return 1;
    if (animador && animador->Serializa(grabar, s)) return 1;
    // The animator is linked to the dummy's entity again here, so a restore must set bicho before
    // calling this.
    if (!grabar && animador) animador->SetBicho(bicho);
    // A word of 0 or 1 goes ahead of the 2D graphic, so that a load knows whether to make one and
    // read its block.
    uint32_t hay2d = animador2d ? 1 : 0;
    s->SerializaUint32(grabar, hay2d);
    if (s->HayError()) return 1;
    if (!grabar && hay2d && !(animador2d = CreaObjeto<RepresentacionObjeto>())) return 1;
    if (hay2d && animador2d->Serializa(grabar, s)) return 1;
    if (RegistroFormas::SerializaClase(grabar, volcolision, s)) return 1;
    if (volcolision && volcolision->Serializa(grabar, s)) return 1;
    if (animador) {
        // The lean's frame is the partition's: both come from the same window.
        if (!grabar && (flags & FL_DUMMY_ASOMADO_CON_BIAS) && volumen && tipoVolumen == kVolumenMampara) {
            const auto* m = static_cast<const Mampara*>(volumen);
            animador->SetAsomado(m->p1, m->p2, m->alto);
        }
        // Comes after SetAsomado, so a loaded lean is switched on with its frame already in place.
        animador->ActivaAsomado((flags & FL_DUMMY_ASOMADO_CON_BIAS) != 0);
    }
    return s->HayError() ? 1 : 0;
}

void Dummy::SetAnimHerido(bool activo, int32_t valor) {
    if (!animador) return;
    if (activo)
        animador->SetAnimHerido(valor);
    else
        animador->QuitaAnimHerido();
}

void Dummy::SetAnimGiro(int32_t tipo, int32_t giro) {
    if (animador) animador->SetAnimGiro(tipo, giro);
}

void Dummy::SetAnimAvance(int32_t tipo) {
    if (animador) animador->SetAnimAvance(tipo);
}

void Dummy::SetAnimQuieto(int32_t tipo) {
    if (animador) animador->SetAnimQuieto(tipo);
}

void Dummy::SetAnimacion(int32_t estado, float parametro) {
    if (animador) animador->SetAnimacion(estado, parametro, 1.0f);
}

void Dummy::ResetAnimacion() {
    if (animador) animador->QuitaAnimacion();
}

void Dummy::SetAnimacionForzada(int32_t animacion) {
    if (animador) animador->SetAnimacionForzada(animacion);
}

void Dummy::HideParteModelo(const char* parte) {
    if (animador) animador->HideParte(parte);
}

void Dummy::ShowParteModelo(const char* parte) {
    if (animador) animador->ShowParte(parte);
}

void Dummy::SetModoModelo(int32_t modo) {
    if (animador) animador->SetModoModelo(modo);
}

// Answers -1 without a 3D animator, so a caller can tell that from a count.
int32_t Dummy::GetFramesAnimacion(int32_t estado) const { return animador ? animador->GetNumFrames(estado) : -1; }

void Dummy::ApplyOpcionModelo() {
    if (animador) animador->ApplyOpcionModelo();
}

void Dummy::ResetOpcionModelo() {
    if (animador) animador->ResetOpcionModelo();
}

void Dummy::SetEfectoModelo(bool activo) {
    if (animador) animador->SetEfectoModelo(activo);
}

void Dummy::SetFlash(int32_t modo) {
    if (animador) {
        // The 3D animator changes its flash only if it already has the effect; the 2D graphic
        // takes the mode without that test.
        if (animador->GetEfectoFlash()) animador->SetEfecto(modo, 0);
    } else if (animador2d) {
        animador2d->SetLuz2(modo, 0);
    }
}

void Dummy::SetColorFlash(uint8_t r, uint8_t g, uint8_t b) {
    if (animador)
        animador->SetColorEfecto(r, g, b);
    else if (animador2d)
        animador2d->SetLuz(r, g, b);
}

// The step is taken only when a flash exists, and its result is the answer. The 2D graphic is
// consulted only when there is no 3D animator.
bool Dummy::UpdateFlash() {
    if (animador) return animador->GetEfectoFlash() && animador->InitEfecto();
    return animador2d && animador2d->GetFlash() && animador2d->ActualizaSubobjeto();
}

// A null name or a dummy without a 3D animator gives 1, the failure value.
int Dummy::SetConjuntoAnimaciones(const char* nombre) {
    return animador && nombre ? animador->LoadRepresentacion(nombre) : 1;
}
