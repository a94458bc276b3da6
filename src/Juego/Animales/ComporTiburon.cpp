// The shark's behaviour.
#include "Juego/Animales/ComporTiburon.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/Aproximador.h"
#include "utils/NodoMsb.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

ID_ANIMACION(BUCEAR);
ID_ANIMACION(MORIR_BUCEANDO);
ID_ANIMACION(MORIR_BUCEANDO_QUIETO);

// Ten degrees as a binary angle, 2^32 / 36, so thirty-six legs of Rodea make a full circle.
constexpr uint32_t kPasoCirculo = 0x071C71C7u;

// A null polygon counts as not admitted, so callers can pass the result of a failed lookup
// directly.
bool Admite(const PoligonoSuelo* p, const Bicho* b) { return p && PoligonoSuelo::AdmiteBicho(p, b, 0, 0); }

} // namespace

ComporTiburon::~ComporTiburon() {
    LiberaPartes();
    aleatorio.Free();
}

void ComporTiburon::LiberaPartes() {
    // A tool whose load failed is in no table slot: Destruye leaves it to us.
    if (pathTool) PathTool::Destruye(&pathTool);
    delete pathTool;
    pathTool = nullptr;
    // Release comes before the reset, while the object still exists.
    if (aproximador) aproximador->Release();
    aproximador.reset();
}

void ComporTiburon::Libera() {
    // A behaviour whose Init failed is not active; its parts are then freed by Limpia or by the
    // destructor.
    if (!activo) return;
    LiberaPartes();
    Compor::Libera();
}

void ComporTiburon::Limpia() {
    LiberaPartes();
    estado = estadoAnterior = clasePresa = ticksCaza = ticksEspera = valorAtaque = ticksMuerte = 0;
    direccion[0] = direccion[1] = direccion[2] = 0;
    anguloCirculo = 0;
    cambiado = aletaVisible = esperando = presaTocada = 0;
    std::memset(nombreRuta, 0, sizeof nombreRuta);
    aleatorio.Free();
    ruta = nullptr;
    cursorRuta[0] = cursorRuta[1] = cursorRuta[2] = 0;
    presa = nullptr;
}

int ComporTiburon::Init(NodoMsb* parametros) {
    Libera();
    const int r = Compor::Init(parametros);
    Limpia();
    activo = 0;
    if (r) return r;
    if (parametros) parametros->GetCadenaTag("RUTA", nombreRuta, int32_t(sizeof nombreRuta), "");
    nombreRuta[sizeof nombreRuta - 1] = 0;
    aproximador.reset(new (std::nothrow) Aproximador);
    // The tests run from left to right: without the approach helper no path tool is requested.
    if (!aproximador || PathTool::Crea(&pathTool) || !pathTool) return 1;
    if (pathTool->Init()) {
        PathTool::Destruye(&pathTool);
        return 1;
    }
    // Set only when both parts are ready, since Libera uses it to tell whether there is something
    // to take down.
    activo = 1;
    return 0;
}

int ComporTiburon::SetBicho(Bicho* dueno) {
    int r = Compor::SetBicho(dueno);
    // Runs for a null owner as well, so the path tool is detached together with the behaviour.
    if (!r && pathTool && pathTool->SetBicho(dueno)) r = 1;
    if (!dueno) return r;
    if (Vista* v = dueno->vista) {
        // The ones are widened to 64 bits before the shift; shifting a 32-bit value by 44 would be
        // undefined.
        v->mascara |= uint64_t(1) | uint64_t(1) << 1 | uint64_t(1) << 11 | uint64_t(1) << 44;
        v->SetModo(2);
        v->SetLongitud(200.0f);
    }
    aleatorio.SetSemillaNombre(dueno->GetNombreToken());
    Animal::PonBitTipo(dueno, 26, true);
    dueno->flagsSeleccion |= 0x2;
    if (dueno->dummy) {
        dueno->dummy->SetModoModelo(2);
        dueno->dummy->SetAnimacion(BUCEAR, -1.0f);
    }
    return r;
}

void ComporTiburon::EscondeAleta() {
    Dummy* d = bicho ? bicho->dummy : nullptr;
    // With the fin already hidden or no dummy, only the flag is cleared, so the world is asked to
    // deactivate a dummy only after it was activated.
    if (!aletaVisible || !d) {
        aletaVisible = 0;
        return;
    }
    if (g_Mundo) g_Mundo->DesactivaDummy(d);
    d->Hide();
    aletaVisible = 0;
}

void ComporTiburon::QuitaBicho() {
    // Needs the entity to reach its dummy, so it comes before the base class lets go of it.
    EscondeAleta();
    if (pathTool) pathTool->ConsumeListo();
    Compor::QuitaBicho();
}

void ComporTiburon::PonEstado(int32_t e) {
    // The former state must be saved before estado is overwritten, because AvisaEstado gets both.
    estadoAnterior = estado;
    estado = e;
    cambiado = 1;
    Animal::AvisaEstado(bicho, e, estadoAnterior);
}

// ---- prey ----

int32_t ComporTiburon::GetClasePresa(const Bicho* e) {
    if (!e) return 0;
    // The first matching bit decides: an entity with bits 11 and 0 is class 2, not 5. Classes up
    // to 1 are circled but not bitten, and those above 4 turn circling into an attack.
    int32_t c = Animal::TieneBitTipo(e, 20)   ? 1
                : Animal::TieneBitTipo(e, 11) ? 2
                : Animal::TieneBitTipo(e, 0)  ? 5
                : Animal::TieneBitTipo(e, 1)  ? 3
                                              : 0;
    // The bonus lifts even class 0 to 10, so a preferred prey outranks every class without it and
    // is attacked.
    if (e->presaPreferente) c += 10;
    return c;
}

int32_t ComporTiburon::GetTicksCaza(const Bicho* e) {
    if (!e) return -1;
    // Tested before the side, so an entity out of action is circled for 100 ticks whichever side
    // it belongs to. A result of 0 means not hunted, and -1 means circling without a practical
    // limit, as the countdown moves away from 0.
    if (e->flagsEstado & Bicho::kFueraDeAccion) return 100;
    if (e->bando == BANDO_ALIADO) return 750;
    return e->bando == BANDO_ALEMAN ? 0 : -1;
}

Bicho* ComporTiburon::EligePresa() {
    Bicho* candidato = nullptr;
    int32_t mejorClase = 0;
    // Compared with squared distances: 1e8 corresponds to 10000 units.
    float mejorDistancia = 1e8f;
    bool presaVista = false;
    if (Vista* v = bicho->vista) {
        for (const EntradaPercibida& e : v->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b) continue;
            if (b == presa) presaVista = true;
            // A prey with no circling time would be dropped as soon as taken: the shark would flip
            // between patrol and circling without moving.
            if (GetTicksCaza(b) == 0) continue;
            const int32_t c = GetClasePresa(b);
            const float dx = b->pos[0] - bicho->pos[0], dy = b->pos[1] - bicho->pos[1], dz = b->pos[2] - bicho->pos[2];
            const float d = dx * dx + dy * dy + dz * dz;
            // A later entry replaces the candidate only if its class is higher and it is also
            // nearer, so the order of the seen list has a say.
            if (c > mejorClase && d < mejorDistancia) {
                candidato = b;
                mejorClase = c;
                mejorDistancia = d;
            }
        }
    }
    // Also changes the current prey: one that is no longer among the seen entities is forgotten,
    // as is any prey when the shark has no sight.
    if (!presaVista) presa = nullptr;
    return candidato;
}

// ---- movement ----

bool ComporTiburon::PathToolLibre() const { return !pathTool || pathTool->GetEstado() != PathTool::SIGUIENDO; }

void ComporTiburon::VeA(PoligonoSuelo* poligono, const float punto[3], float velocidad) {
    float dx = punto[0] - bicho->pos[0], dy = punto[1] - bicho->pos[1], dz = punto[2] - bicho->pos[2];
    const float largo = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A target at the shark's own place has length 0; the direction then stays zero instead of
    // dividing by it.
    if (largo > 0) dx /= largo, dy /= largo, dz /= largo;
    direccion[0] = dx, direccion[1] = dy, direccion[2] = dz;
    if (!pathTool) return;
    // The running path is stopped first, so a new target replaces it; Ataca depends on this,
    // calling here each tick.
    pathTool->Para();
    pathTool->PideCamino(poligono, punto, velocidad, kTipoMovimiento, 1, kOpcionesCamino, 0, 1);
}

void ComporTiburon::IrARuta() {
    if (pathTool) pathTool->Para();
    presa = nullptr;
    // The route is looked up by name on each return to patrol. Without a mission or a matching
    // route it is null, and IrAPaso then leaves the shark where it is.
    ruta = g_Mundo && g_Mundo->mision ? g_Mundo->mision->rutas.FindRuta(nombreRuta) : nullptr;
    cursorRuta[0] = 0, cursorRuta[1] = 1;
    PonEstado(ETB_PATRULLA);
}

void ComporTiburon::IrAPaso() {
    // A new step is taken only after the previous leg has ended.
    if (!PathToolLibre() || !ruta) return;
    PosicionRuta cursor;
    cursor.paso = cursorRuta[0], cursor.sentido = cursorRuta[1], cursor.iteraciones = cursorRuta[2];
    // Fetched before the cursor advances, so this is the current step while cursorRuta already
    // points to the following one.
    RefPaso* paso = ruta->GetPaso(cursor);
    const int avance = ruta->AvanzaCursor(cursor);
    cursorRuta[0] = cursor.paso, cursorRuta[1] = cursor.sentido, cursorRuta[2] = cursor.iteraciones;
    // When the cursor neither moved on nor jumped to the start, the route is dropped and the
    // patrol takes no further steps until IrARuta looks it up again.
    if (avance != AVANCE_MOVIDO && avance != AVANCE_SALTO_AL_INICIO) {
        ruta = nullptr;
        return;
    }
    if (!paso || paso->GetTipo() != PR_IR_A_PUNTO) {
        ruta = nullptr;
        return;
    }
    const PosMundo& p = static_cast<const PasoIrAPunto*>(paso->paso)->pos;
    float punto[3] = {p.x, p.y, p.z};
    PoligonoSuelo* pol = p.poligono;
    // A point the shark may not enter is replaced by its own place, so it skips that stop and
    // takes the next one when the tool is free.
    if (!Admite(pol, bicho)) {
        for (int k = 0; k < 3; k++) punto[k] = bicho->pos[k];
        pol = bicho->poligono;
    }
    VeA(pol, punto, 2.5f);
}

void ComporTiburon::EmpiezaCaza() {
    ticksCaza = GetTicksCaza(presa);
    // The circle starts on the side the shark comes from: heading 0 toward the prey gives
    // 0x80000000, the point straight behind the prey's near side.
    anguloCirculo = bicho->angulo + 0x80000000u;
    PonEstado(ETB_RODEA);
}

void ComporTiburon::Rodea() {
    if (!presa) return;
    const float u = float(aleatorio.Next()) / float(aleatorio.GetMax());
    const float radio = 120.0f + 0.1f * u;
    PoligonoSuelo* polPresa = presa->poligono;
    float centro[3] = {presa->pos[0], presa->pos[1], presa->pos[2]};
    if (g_Mundo && polPresa)
        if (Escenario* esc = g_Mundo->GetEscenario(GetEscenarioPoligono(polPresa)))
            centro[2] = esc->GetZSuperficie(polPresa, centro);
    const double a = double(anguloCirculo) / 4294967296.0 * 6.283185307179586;
    float punto[3] = {centro[0] + radio * float(std::cos(a)), centro[1] + radio * float(std::sin(a)), centro[2]};
    // Advanced even when the point below is cut short or replaced, so a blocked stretch does not
    // hold the shark at one angle.
    anguloCirculo += kPasoCirculo;
    PoligonoSuelo* pol = nullptr;
    if (polPresa && polPresa->GetSector()) {
        ResultadoSegmento r;
        const bool claro = polPresa->GetSector()->TestLineaVision(centro, punto, polPresa, &r);
        pol = r.poligono;
        // A blocked line from the centre pulls the point in to where the line ended.
        if (!claro)
            for (int k = 0; k < 3; k++) punto[k] = r.punto[k];
    }
    // Falls back in two steps, first to the prey's place and then to the shark's own. A prey
    // without polygon or sector comes here with pol still null.
    if (!Admite(pol, bicho)) {
        for (int k = 0; k < 3; k++) punto[k] = centro[k];
        pol = polPresa;
        if (!Admite(pol, bicho)) {
            for (int k = 0; k < 3; k++) punto[k] = bicho->pos[k];
            pol = bicho->poligono;
        }
    }
    VeA(pol, punto, 7.0f);
}

void ComporTiburon::Ataca() {
    if (!presa) return IrARuta();
    // Prey of this class is circled only, so an attack on one that dropped to it goes back to
    // circling.
    if (clasePresa <= 1) return EmpiezaCaza();
    // Set by Mensaje when the current prey is touched, and cleared when Update starts an attack
    // from circling.
    if (presaTocada) {
        Animal::Muerde(bicho, presa, kPlantillaMordisco);
        ticksEspera = 10;
        esperando = 0;
        valorAtaque = 14;
        // The last path is not stopped; Update starts circling again once it has ended.
        PonEstado(ETB_TRAS_MORDISCO);
        return;
    }
    float punto[3] = {presa->pos[0], presa->pos[1], presa->pos[2]};
    PoligonoSuelo* pol = presa->poligono;
    if (!Admite(pol, bicho)) {
        for (int k = 0; k < 3; k++) punto[k] = bicho->pos[k];
        pol = bicho->poligono;
    }
    // Repeated each tick so the path follows a moving prey, at 9 against 7 for circling and 2.5
    // for patrol.
    VeA(pol, punto, 9.0f);
}

void ComporTiburon::Muere() {
    PonEstado(ETB_MURIENDO);
    if (pathTool) pathTool->Para();
    if (Vista* v = bicho->vista) Animal::ApagaVista(v);
    bicho->SetBitsTipo(0);
    bicho->vida = 0;
    bicho->flagsSeleccion &= ~0x2u;
    bicho->flagsEstado |= 0x01;
    bicho->SetAnimacion(MORIR_BUCEANDO, -1.0f, 1.0f);
    // Holds the length of the dying animation; Update counts it down before it changes to the
    // still pose.
    ticksMuerte = bicho->GetFramesAnimacion(MORIR_BUCEANDO);
    if (bicho->motor) bicho->motor->Desactivar();
    EscondeAleta();
}

void ComporTiburon::ActualizaAleta() {
    if (bicho->flagsEstado & Bicho::kFueraDeAccion) return;
    Dummy* d = bicho->dummy;
    const int32_t destino = g_Mundo ? g_Mundo->GetDestinoSalidaBuceo(bicho->escenario) : -1;
    PoligonoSuelo* pol = nullptr;
    // The fin belongs to another scenario: the polygon there at the shark's own x and y decides
    // whether it can be shown. A negative index means there is no such scenario.
    if (destino >= 0)
        if (Escenario* esc = g_Mundo->GetEscenario(destino))
            if (Sector* s = esc->GetSector()) pol = s->FindPoligono(bicho->pos[0], bicho->pos[1]);
    if (d && pol && pol->tipoSuelo == 2) {
        const float p[3] = {bicho->pos[0], bicho->pos[1], pol->GetAlturaEn(bicho->pos[0], bicho->pos[1])};
        d->SetPosicion(p, pol, bicho->angulo);
        // Activated only on the change from hidden to visible, while place and heading are renewed
        // each tick.
        if (!aletaVisible && g_Mundo) g_Mundo->ActivaDummy(d);
        d->Show();
        aletaVisible = 1;
        return;
    }
    // Hidden here as well because EscondeAleta returns early when the fin was not marked visible.
    if (d) d->Hide();
    EscondeAleta();
}

// ---- tick and messages ----

void ComporTiburon::Update() {
    if (!bicho) return;
    if (pathTool) pathTool->Actualiza();
    switch (estado) {
        case ETB_PATRULLA:
            if (presa)
                EmpiezaCaza();
            else
                IrAPaso();
            break;
        case ETB_RODEA:
            // Class 5 and preferred prey, 10 and up, are attacked at once. The touch flag is
            // cleared so an earlier contact does not count as a bite.
            if (presa && clasePresa > 4) {
                ticksCaza = -1;
                presaTocada = 0;
                PonEstado(ETB_ATACA);
                ticksCaza--;
            } else if (presa && ticksCaza != 0) {
                // A new leg waits for the previous one, but the time runs on each tick: 100 ticks
                // of circling end after 100 ticks however many legs were swum.
                if (PathToolLibre()) Rodea();
                ticksCaza--;
            } else {
                IrARuta();
                ticksCaza--;
            }
            break;
        case ETB_ATACA: Ataca(); break;
        case ETB_TRAS_MORDISCO:
            if (PathToolLibre()) EmpiezaCaza();
            break;
        case ETB_MURIENDO:
            if (ticksMuerte > 0) {
                ticksMuerte--;
            } else {
                bicho->SetAnimacion(MORIR_BUCEANDO_QUIETO, -1.0f, 1.0f);
                PonEstado(ETB_MUERTO);
            }
            break;
        case ETB_MUERTO: break;
        // A state without a case of its own leads into the patrol.
        default: IrARuta(); break;
    }
    cambiado = 0;
    // Prey is chosen after the state step, so a new one is acted on in the next tick. The call may
    // also clear presa, which the comparison below relies on.
    Bicho* c = EligePresa();
    // Only a strictly higher class takes over; with equal classes the shark keeps its present
    // prey.
    if (GetClasePresa(c) > GetClasePresa(presa)) presa = c;
    clasePresa = GetClasePresa(presa);
    ActualizaAleta();
    if (ticksEspera) {
        ticksEspera--;
        esperando = 1;
    } else {
        esperando = 0;
    }
}

void ComporTiburon::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    if (evento == kMensajeImpacto)
        Muere();
    else if (evento == kMensajeTocado && presa && reinterpret_cast<Bicho*>(parametro) == presa)
        presaTocada = 1;
}

// ---- save and load ----

int ComporTiburon::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos c{grabar, s, {'T', 'I', 'B', 'U'}};
    c.I32(estado);
    c.I32(estadoAnterior);
    c.I32(clasePresa);
    c.I32(ticksCaza);
    c.I32(ticksEspera);
    for (float& f : direccion) c.F32(f);
    c.I32(valorAtaque);
    c.U32(anguloCirculo);
    c.U8(cambiado);
    c.U8(aletaVisible);
    c.U8(esperando);
    c.U8(presaTocada);
    c.Texto(nombreRuta);
    // Both states are checked before the path tool is created, so a bad one fails the load early.
    if (!grabar && c.ok && (estado < 0 || estado > ETB_MUERTO || estadoAnterior < 0 || estadoAnterior > ETB_MUERTO))
        c.Falla("shark: state out of range");
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    {
        EntradaListaNombrada* e = ruta;
        // The route is saved as a reference into the mission's list, so that list must already
        // exist when a route is read back.
        const ListaNombrada* lista = g_Mundo && g_Mundo->mision ? &g_Mundo->mision->rutas : nullptr;
        if (c.Sigue()) c.Haz(SerializaRefListaNombrada(grabar, e, lista, s));
        if (!grabar && c.ok) ruta = static_cast<Ruta*>(e);
    }
    for (int32_t& w : cursorRuta) c.I32(w);
    c.Ref(presa);
    c.I32(ticksMuerte);
    {
        uint32_t presente = grabar && pathTool ? 1 : 0;
        c.U32(presente);
        if (c.Sigue() && !grabar && presente > 1) c.Falla("shark: path tool presence word is not 0 or 1");
        if (c.Sigue() && presente) {
            if (!grabar && !(pathTool = new (std::nothrow) PathTool)) c.Falla("shark: no memory for its path tool");
            if (c.Sigue()) c.Haz(pathTool->Serializa(grabar, s));
            if (!grabar && c.Sigue() && pathTool->GetIndice() < 0) c.Falla("shark: saved path tool is not set up");
        }
    }
    // Comes after the path tool because its own pass takes that tool as a parameter.
    c.Propio(aproximador, [&](Aproximador& a) {
        if (a.Serializa(grabar, s, pathTool)) return 1;
        a.PostLoad(grabar);
        return 0;
    });
    // The parts are released before the failure is returned, so no partly read tool stays
    // attached.
    if (!c.Sigue()) {
        LiberaPartes();
        Compor::Libera();
        return 1;
    }
    return 0;
}
