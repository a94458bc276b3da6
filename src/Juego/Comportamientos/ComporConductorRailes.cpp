// The rail vehicle's driver: its routes, the events that switch them, the watch that pauses the
// route and aims the vehicle, its life and the saved block.
#include "Juego/Comportamientos/ComporConductorRailes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorRailes.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Vehiculos/RutasVehiculo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// The longest event name read; only the first four characters make the id.
constexpr int32_t kLargoEventoConductor = 10;

// The driver's triangular vision, or null.
Vista* VistaConductor(const Bicho* b) { return b && b->vista && b->vista->tipo == 1 ? b->vista : nullptr; }

} // namespace

// The members start from the header's initial values, so enMarcha is 0 and the driver cannot run
// until Init or a load has set it.
ComporConductorRailes::ComporConductorRailes() = default;

// Inside a destructor the virtual call resolves to this class's own Libera, so the routes get
// their Release while the members still exist.
ComporConductorRailes::~ComporConductorRailes() {
    Libera();
    DestroyBase();
}

// Drops the route set without calling its Release, so Init runs Libera first. Setting primerTick
// back to 1 makes the next running Update select route 0 again.
void ComporConductorRailes::Limpia() {
    rutas.reset();
    eventos.clear();
    primerTick = 1;
    anguloBarrido = 0;
    alerta = enMarcha = 0;
}

// The routes get their Release only while activo is set, and before the pointer is dropped.
void ComporConductorRailes::Libera() {
    if (activo) {
        if (rutas) rutas->Release();
        rutas.reset();
        eventos.clear();
    }
    Compor::Libera();
}

// enMarcha stays 0 from Limpia until the routes and event ids are read, so a failed Init leaves a
// driver that Update will not run. A failure of Load passes its own code on to the caller.
int ComporConductorRailes::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    rutas.reset(new (std::nothrow) RutasVehiculo);
    // Libera empties the members only when activo is set, so they are emptied again here whatever
    // its value.
    auto falla = [this](int codigo) {
        Libera();
        rutas.reset();
        eventos.clear();
        return codigo;
    };
    if (!rutas) return falla(1);
    const NodoMsb* nodoRutas = p ? p->FindTag("RUTAS") : nullptr;
    if (!nodoRutas) return falla(1);
    if (const int r = rutas->Load(nodoRutas)) return falla(r);
    // p needs no null check here: RUTAS was found through it.
    if (const NodoMsb* l = p->FindTag("EVENTOS_RUTA")) {
        for (int32_t i = 0; i < l->GetNumElementos(); i++) {
            char texto[kLargoEventoConductor] = {};
            if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(texto, kLargoEventoConductor);
            eventos.push_back(IdCuatroLetras(texto));
        }
    }
    enMarcha = 1;
    return 0;
}

int ComporConductorRailes::SetBicho(Bicho* b) {
    if (Compor::SetBicho(b) == 0 && bicho) {
        bicho->tipoTraza = kTrazaEnemigo;
        bicho->valorTraza = 1;
    }
    return 0;
}

void ComporConductorRailes::QuitaBicho() {
    Compor::QuitaBicho();
    if (rutas) rutas->ClearVehiculo();
}

// Registers the character for every event id, which is how MSG_EVENTO_MISION comes to reach
// Mensaje. It needs the character already set and a mission in the world; otherwise nothing is
// registered.
void ComporConductorRailes::PostInit() {
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    if (!m || !bicho) return;
    for (int32_t id : eventos) m->AddReceptorEvento(id, bicho);
}

// Does nothing unless the vehicle has a rail motor. Without routes the motor gets position, floor
// polygon and angle; with them, the graph edge of the first stretch of route 0, the place along it
// and the starting direction.
void ComporConductorRailes::ColocaVehiculo() {
    Bicho* v = rutas ? rutas->GetVehiculo() : nullptr;
    Motor* m = v ? v->motor : nullptr;
    if (!m || m->tipoMotor != MotorRailes::kTipoRailes) return;
    ArgsMotor a;
    if (rutas->GetNumRutas() == 0) {
        a.v[0] = reinterpret_cast<intptr_t>(v->pos);
        a.v[1] = reinterpret_cast<intptr_t>(v->poligono);
        a.v[2] = intptr_t(v->angulo);
        m->SetRutaRailDesdePunto(a);
        return;
    }
    const RutasVehiculo::Tramo* primero = rutas->GetTramo(0, 0);
    // The edge is looked up in the graph of the scenario the vehicle stands in. A negative
    // scenario, or an id that graph lacks, leaves the vehicle where it is.
    const int32_t escenario = GetEscenarioPoligono(v->poligono);
    const GrafoManiobras* g = g_Mundo && escenario >= 0 ? g_Mundo->GetGrafoManiobras(escenario) : nullptr;
    TramoRed* tramo = primero && g ? g->FindArista(primero->id) : nullptr;
    if (!tramo) return;
    a.v[0] = reinterpret_cast<intptr_t>(tramo);
    a.v[1] = SecuenciaMotor::PalabraFloat(primero->t);
    a.v[2] = rutas->GetSentidoInicial(0);
    m->SetRutaRail(a);
}

void ComporConductorRailes::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !rutas) return;
    switch (evento) {
        case 1:
        case 2: rutas->Stop(); break;
        case MSG_IMPACTO: {
            const auto* aviso = reinterpret_cast<const MensajeImpacto*>(parametro);
            if (!bicho || !aviso || !aviso->plantilla) break;
            const DatosOrden& d = aviso->plantilla->datos;
            // With 30 life, a subtracting hit of 50 gives -20, which is raised to 0 below and
            // clears enMarcha. The route itself is stopped by the next Update.
            if (d.modoDano == DANO_RESTA)
                bicho->vida -= d.cantidad;
            else if (d.modoDano == DANO_MATA || d.modoDano == DANO_MATA_B)
                bicho->vida = 0;
            if (bicho->vida <= 0) {
                bicho->vida = 0;
                enMarcha = 0;
            }
            break;
        }
        case kMensajeVehiculo:
        case kAvisoDentro: {
            Bicho* v = reinterpret_cast<Bicho*>(parametro);
            // The first vehicle is kept: later messages are ignored until QuitaBicho clears it.
            if (rutas->GetVehiculo() || !v) break;
            if (rutas->SetVehiculo(v) == 0) ColocaVehiculo();
            break;
        }
        case MSG_EVENTO_MISION: {
            const int32_t id = int32_t(parametro);
            // The id is unpacked from its high byte down, with shifts of 24, 16, 8 and 0:
            // 0x52555441 gives "RUTA". The fifth character stays 0 and ends the string. The break
            // means a name listed twice searches only once.
            for (int32_t e : eventos) {
                if (e != id) continue;
                char nombre[5] = {};
                for (int i = 0; i < 4; i++) nombre[i] = char(uint32_t(id) >> (24 - 8 * i));
                rutas->BuscaRuta(nombre);
                break;
            }
            break;
        }
        default: break;
    }
}

// Works on changes of alerta: the pause and the aim points go out on the tick somebody is first
// seen, the resume and the stop on the tick nobody is left.
void ComporConductorRailes::Vigila() {
    Vista* vista = VistaConductor(bicho);
    if (!vista) return;
    Bicho* vehiculo = bicho->dentroDe ? bicho->dentroDe : rutas->GetVehiculo();
    bool alguien = false;
    for (const EntradaPercibida& e : vista->percibidos)
        if (e.GetBicho()) alguien = true;
    if (alguien) {
        if (!alerta) {
            alerta = 1;
            rutas->Pausa();
            for (const EntradaPercibida& e : vista->percibidos) {
                const Bicho* visto = e.GetBicho();
                if (!visto || !vehiculo) continue;
                // The point lives in this local array, so its address is valid only during the
                // call.
                float pos[3] = {visto->pos[0], visto->pos[1], visto->pos[2]};
                vehiculo->NotifyEvento(kMensajeApuntaPunto, reinterpret_cast<intptr_t>(pos));
            }
        }
    } else if (alerta) {
        alerta = 0;
        rutas->Reanuda();
        if (vehiculo) vehiculo->NotifyEvento(kMensajeDejaApuntar, 0);
    }
    if (!alerta) {
        vista->SetDireccion(anguloBarrido);
        // The angle is a full 32-bit turn and wraps by unsigned overflow: 72 steps of 5 degrees
        // come to 4294967256, just 40 units short of a whole turn.
        anguloBarrido += kBarridoVista;
    }
}

void ComporConductorRailes::Update() {
    if (!activo || !rutas || !bicho) return;
    if (!enMarcha) {
        // A driver just killed stops its route once, on the tick after the hit.
        if (rutas->siguiendo || rutas->yendoAPunto) rutas->Stop();
        return;
    }
    // The first running tick only selects the route and widens the vision mask; moving and
    // watching begin on the next.
    if (primerTick) {
        primerTick = 0;
        rutas->SeleccionaRuta(0);
        if (Vista* v = VistaConductor(bicho)) v->mascara |= kFlagsVistaConductor;
        return;
    }
    rutas->Update();
    // Life can reach 0 without a hit message, and then enMarcha is still 1, so the route is
    // stopped here.
    if (bicho->vida <= 0) rutas->Stop();
    Vigila();
}

// ---- save and load ----

int ComporConductorRailes::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    // A null message means the error is already marked. On a load, whatever was half read is
    // thrown away.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        if (!grabar) {
            rutas.reset();
            eventos.clear();
            Libera();
        }
        return 1;
    };
    uint32_t hayRutas = rutas ? 1 : 0;
    s->SerializaUint32(grabar, hayRutas);
    if (s->HayError() || hayRutas > 1) return falla("saved rail driver: bad route set word");
    if (!grabar && hayRutas) {
        rutas.reset(new (std::nothrow) RutasVehiculo);
        if (!rutas) return falla("saved rail driver: no memory");
    }
    if (hayRutas && rutas->Serializa(grabar, s)) return falla(nullptr);
    s->SerializaUint8(grabar, primerTick);
    s->SerializaUint32(grabar, anguloBarrido);
    s->SerializaUint8(grabar, alerta);
    s->SerializaUint8(grabar, enMarcha);
    int32_t n = int32_t(eventos.size());
    s->SerializaInt32(grabar, n);
    uint32_t hayEventos = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hayEventos);
    if (s->HayError()) return falla(nullptr);
    // Each id takes 4 bytes, so with 40 bytes left a count above 10 is refused before the list is
    // sized. The presence word must agree with the count.
    if (!grabar && (n < 0 || hayEventos > 1 || (n > 0) != (hayEventos == 1) || n > s->GetRestante() / 4 ||
                    primerTick > 1 || alerta > 1 || enMarcha > 1))
        return falla("saved rail driver: event count past the end of the block");
    // Sizes the list so that the loop below, which writes on a save, has elements to fill on a
    // load.
    if (!grabar) eventos.assign(size_t(n), 0);
    for (int32_t& e : eventos) s->SerializaInt32(grabar, e);
    if (s->HayError()) return falla(nullptr);
    // A running driver has its route set.
    if (!grabar && enMarcha && !rutas) return falla("saved rail driver running without routes");
    return 0;
}
