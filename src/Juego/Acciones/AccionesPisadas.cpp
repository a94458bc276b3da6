// Footprint actions: when an owner leaves footprints, the spacing of the footprints and marks,
// and their saved state.
#include "Juego/Acciones/AccionesPisadas.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPisada.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Tested on the owner's current floor polygon; where the bit is clear, neither action leaves
// anything.
constexpr uint32_t kSueloConHuellas = 0x400;

// A binary angle (a full turn is 2^32) in degrees.
float AnguloBinarioAGrados(uint32_t a) { return float(double(a) * (360.0 / 4294967296.0)); }

// Whether the owner walks leaving footprints now; the speed test is left to the caller.
bool DejaHuellas(const Bicho* b) {
    if (!b || !b->poligono || !(b->poligono->flags & kSueloConHuellas)) return false;
    if (b->flagsEstado & 0x2000) return false;
    // The motor test makes true also guarantee a non-null motor, which both Update methods use
    // without a test of their own.
    return Accion::IsTipoPisadas(b->tipoMotor, b->flagsEstado) && b->motor;
}

// The common block transfer of both classes after the base form.
int SerializaPisadas(Accion& a, int grabar, StreamGrabacion* s, void (*campos)(Accion&, int, StreamGrabacion*)) {
    // The qualified call is needed: a virtual one would reach the derived Serializa, which calls
    // this function again, without end.
    if (a.Accion::Serializa(grabar, s)) return 1;
    // The base form has already transferred activo, so saving and loading skip the fields in the
    // same cases and the stream stays in step.
    if (!a.activo) return 0;
    campos(a, grabar, s);
    // One check covers the whole block, so the callbacks test nothing. After a failed load some
    // fields may already be overwritten, hence the action is left inactive.
    if (s->HayError()) {
        a.activo = 0;
        return 1;
    }
    return 0;
}

} // namespace

int32_t GetClaseTonoHuellas(const char* tono) {
    // Null is an ordinary input: the graphic Update passes it and gets kind 0.
    if (!tono) return 0;
    if (IgualTextoSinCaso(tono, "TONO_GRIS")) return 2;
    if (IgualTextoSinCaso(tono, "TONO_AZUL")) return 4;
    if (IgualTextoSinCaso(tono, "TONO_AZULADO")) return 6;
    return 0;
}

// cuenta and ultima are not touched here; Activa sets them, so it has to run after the owner is
// set.
int Ac_DejarPisadasLogicas::Init(NodoMsb* parametros) { return Accion::Init(parametros) == 1 ? 1 : 0; }

int Ac_DejarPisadasLogicas::SetBicho(Bicho* b) {
    // The base result is dropped, so the caller gets 0 even when an owner was already set and
    // stays; QuitaBicho makes room for another.
    Accion::SetBicho(b);
    return 0;
}

void Ac_DejarPisadasLogicas::Activa() {
    cuenta = 0;
    // The first footprint is measured from this place; without the copy it would be measured from
    // an old position or the origin.
    if (bicho) std::memcpy(ultima, bicho->pos, sizeof ultima);
}

void Ac_DejarPisadasLogicas::Update() {
    // Returning here leaves ultima alone, so ground covered while the test fails still counts
    // towards the next footprint.
    if (!DejaHuellas(bicho) || (bicho->flagsControl & 0x20) || bicho->motor->GetVelocidad() == 0.0f) return;
    float dx = bicho->pos[0] - ultima[0], dy = bicho->pos[1] - ultima[1], dz = bicho->pos[2] - ultima[2];
    // Squares are compared to spare the root, and the distance is straight from the last
    // footprint, not along the path. A move of (36, 48, 0) gives 1296 + 2304 = 3600, which is
    // enough.
    if (dx * dx + dy * dy + dz * dz < kDistancia2) return;
    if (CreaPisada(cuenta)) cuenta++;
    // Moved even when CreaPisada fails, so the next try comes 60 units later and not on the next
    // tick; cuenta then keeps its number for that try.
    std::memcpy(ultima, bicho->pos, sizeof ultima);
}

bool Ac_DejarPisadasLogicas::CreaPisada(int32_t numero) {
    if (!bicho || !g_Mundo) return false;
    auto* b = new (std::nothrow) Bicho;
    if (!b) return false;
    char nombre[32] = {};
    GetGeneradorNombres().Genera(nombre, sizeof nombre, "PISADA");
    if (b->Init(nombre, "NEUTRAL", nullptr, nullptr) != 0) {
        delete b;
        return false;
    }
    b->escenario = bicho->escenario;
    std::memcpy(b->pos, bicho->pos, sizeof b->pos);
    b->poligono = bicho->poligono;
    b->angulo = bicho->angulo;
    b->flagsEstado |= 0x4000;
    auto* c = dynamic_cast<ComporPisada*>(RegistroCompor::Create("ComporPisada"));
    RegistroPisada r;
    r.dueno = bicho;
    r.angulo = AnguloBinarioAGrados(bicho->angulo);
    r.ticks = kTicksPisada;
    // The count before Update raises it, so the first footprint after Activa is number 0.
    r.numero = numero;
    if (!c || c->InitRegistro(r) != 0) {
        // The behaviour is not attached to the entity yet, so each of the two is released on its
        // own.
        RegistroCompor::Destruye(c);
        delete b;
        return false;
    }
    // Nothing below can fail. The entity gets its behaviour, is activated, and only then enters
    // the world and its execution list.
    b->SetComportamiento(c);
    b->Activa();
    g_Mundo->AddBicho(b);
    g_Mundo->AddBichoAListas(b, LISTA_EJEC);
    return true;
}

int Ac_DejarPisadasLogicas::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    return SerializaPisadas(*this, grabar, s, [](Accion& a, int g, StreamGrabacion* st) {
        auto& p = static_cast<Ac_DejarPisadasLogicas&>(a);
        // The same calls save and load, so their order is the saved layout; a change here breaks
        // existing recordings.
        st->SerializaInt32(g, p.cuenta);
        for (float& v : p.ultima) st->SerializaFloat(g, v);
    });
}

int Ac_DejarPisadasGraficas::Init(NodoMsb* parametros) {
    reservado = 0;
    // cuenta is not reset, so the side of the next mark carries on from the earlier use.
    distancia = 0;
    return Accion::Init(parametros) == 1 ? 1 : 0;
}

int Ac_DejarPisadasGraficas::SetBicho(Bicho* b) {
    Accion::SetBicho(b);
    return 0;
}

void Ac_DejarPisadasGraficas::Activa() {
    if (bicho) std::memcpy(anterior, bicho->pos, sizeof anterior);
}

void Ac_DejarPisadasGraficas::Update() {
    if (!bicho) return;
    if (DejaHuellas(bicho) && bicho->motor->GetVelocidad() > 0.0f) {
        for (int i = 0; i < 3; i++) movimiento[i] = bicho->pos[i] - anterior[i];
        // Adds up the path length tick by tick, so a curved walk is marked along its curve, unlike
        // the straight distance of the logical footprints.
        distancia +=
            std::sqrt(movimiento[0] * movimiento[0] + movimiento[1] * movimiento[1] + movimiento[2] * movimiento[2]);
        // At most one mark is printed per tick. From 17, a step of 5 gives 22: one mark, and 2
        // stay for the next.
        if (distancia > kPaso) {
            // The step turned a quarter turn in the x, y plane. For (3, 4, 0) it is (-4, 3, 0)
            // with length 5; the scale 6 / 5 = 1.2 gives an offset of (-4.8, 3.6, 0), 6 units
            // long. Odd counts take the opposite side.
            float lado[3] = {-movimiento[1], movimiento[0], movimiento[2]};
            float l = std::sqrt(lado[0] * lado[0] + lado[1] * lado[1] + lado[2] * lado[2]);
            // A zero length can occur when the carried distance alone passes the step; dividing by
            // 1 then puts the mark on the owner's position.
            float escala = (cuenta % 2 == 0 ? kLado : -kLado) / (l > 0 ? l : 1.0f);
            float p[3];
            for (int i = 0; i < 3; i++) p[i] = bicho->pos[i] + lado[i] * escala;
            ImprimeMarca(p, bicho->angulo, GetClaseTonoHuellas(nullptr));
            cuenta++;
            distancia -= kPaso;
        }
    }
    // Done even when no footprints are left, so ground crossed meanwhile is not added in one jump
    // when marking resumes.
    std::memcpy(anterior, bicho->pos, sizeof anterior);
}

void Ac_DejarPisadasGraficas::ImprimeMarca(const float p[3], uint32_t angulo, int32_t clase) {
    const PoligonoSuelo* poligono = bicho ? bicho->poligono : nullptr;
    const Sector* sector = poligono ? poligono->GetSector() : nullptr;
    GEEscena* escena = GetEscenaEscenario(sector ? sector->GetIndice() : -1);
    // The mark is dropped without notice; Update still advances its count and distance.
    if (!escena || !escena->objetosFondo.iniciado) return;
    escena->objetosFondo.AddPunto(Vec3{p[0], p[1], p[2]}, angulo, clase, GEFondoObjetos::kVidaHuella);
}

int Ac_DejarPisadasGraficas::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    return SerializaPisadas(*this, grabar, s, [](Accion& a, int g, StreamGrabacion* st) {
        auto& p = static_cast<Ac_DejarPisadasGraficas&>(a);
        for (float& v : p.anterior) st->SerializaFloat(g, v);
        for (float& v : p.movimiento) st->SerializaFloat(g, v);
        st->SerializaUint32(g, p.reservado);
        st->SerializaInt32(g, p.cuenta);
        st->SerializaFloat(g, p.distancia);
    });
}
