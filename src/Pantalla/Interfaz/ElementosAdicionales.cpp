// The interface's additional elements: reading them, their mission events, presses, locks, their
// requests to the items panel and their block of the saved part; the guide arrow.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/ElementoPanel.h"
#include "Pantalla/Interfaz/FlechaGuia.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/PaginasManual.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A network client locks what it starts and unlocks nothing: the host decides.
bool EsClienteRed() {
    // With no hook installed the machine counts as not a client, even in a network game.
    return GetEstadoPartida().red && GestorInterfaz::s_EsClienteRed && GestorInterfaz::s_EsClienteRed();
}

} // namespace

// Follows SUPRAINTERFAZ and then ELEMENTOS below the given node. The list is cleared before the
// search, so a mission without the section keeps no elements of the previous one.
void GestorInterfaz::LoadElementos(const NodoMsb* interfaz) {
    adicionales.clear();
    const NodoMsb* supra = interfaz ? interfaz->FindTag("SUPRAINTERFAZ") : nullptr;
    const NodoMsb* lista = supra ? supra->FindTag("ELEMENTOS") : nullptr;
    if (!lista) return;
    const int32_t dificultad = GetEstadoPartida().dificultad;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++)
        adicionales.push_back(ElementoSupra::Lee(lista->GetElemento(i), dificultad));
}

// Offers the event to each additional element, which takes the first of its start, launch and end
// codes that fits. An element whose start and launch codes are equal starts on the first event and
// launches on the second, because iniciado then closes the first branch.
void GestorInterfaz::OnEventoMision(int32_t codigo) {
    const uint32_t c = uint32_t(codigo);
    // Absent tags are stored as 0, so an event of 0 would otherwise match every element that lacks
    // one of them.
    if (c == 0) return;
    for (ElementoSupra& e : adicionales) {
        // iniciado stays set after the element is hidden, so a repeated start event does not bring
        // it back.
        if (c == e.eventoInicio && !e.iniciado && !e.mostrado) {
            if (EsClienteRed()) e.bloqueado = 1;
            e.mostrado = e.iniciado = 1;
            adicionalMostrado = 1;
            // Here mostrado is the manager's own flag, not the element's: group 7 appears only
            // while the whole interface is shown.
            grupos[7] = mostrado;
            if (terminal) terminal->SetActivoGrupo(7, mostrado != 0);
            // Only element 164 starts the countdown; its launch code goes along with the time.
            if (e.idElemento == ElementoSupra::kIdContador && g_SupraInterfaz)
                g_SupraInterfaz->SetCuentaAtras(e.minutos, e.segundos, e.decimas, int32_t(e.eventoLanza));
        } else if (c == e.eventoLanza) {
            // The launch hides an ordinary button, but an element that arms an action is shown:
            // 153 has action 84 and gets 1, while 164 has none and gets 0.
            e.mostrado = uint8_t(GetAccionDeElemento(e.idElemento) != 0);
        } else if (c == e.eventoFin && e.mostrado) {
            e.mostrado = 0;
        }
    }
}

// A press does up to two things: it sends the element's launch event as an order, then arms the
// interface action tied to the id. An armed action stays pending until DesarmaElemento, and
// meanwhile OnRatonVisor hands it the mouse.
void GestorInterfaz::PulsaElementoAdicional(int32_t idElemento) {
    // The countdown is only displayed, and 0 is the id of an unknown name.
    if (idElemento == ElementoSupra::kIdContador || idElemento == 0) return;
    ElementoSupra* e = nullptr;
    for (ElementoSupra& a : adicionales)
        if (a.idElemento == idElemento) {
            e = &a;
            break;
        }
    if (!e) return;
    if (e->eventoLanza) {
        // The order needs a panel to carry it, and the first one of the interface serves whatever
        // is selected.
        if (auto* panel = elementos.empty() ? nullptr : dynamic_cast<SubInterfaz*>(elementos.front().get())) {
            Orden o;
            o.tipo = GetTipoOrdenDeNombre("V_LANZA_EVENTO");
            o.SetPalabra(0, int32_t(e->eventoLanza));
            panel->OnOrden(o, 0);
        }
        // The button is used up by its launch; one that arms an action is shown again below.
        e->mostrado = 0;
    }
    const int32_t accion = GetAccionDeElemento(idElemento);
    if (!accion) return;
    accionElemento = GetAccionInterfaz(accion);
    accionElementoArmada = 1;
    elementoArmado = idElemento;
    // Stays visible, and marked in the items panel, while its action is pending.
    e->mostrado = 1;
    // Centring is optional: without a polygon or a viewer manager the action remains armed all the
    // same.
    if (!e->posicion.poligono || !GetPickPrincipal()) return;
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    if (Visor* v = gv ? gv->GetVisorPrincipal() : nullptr) {
        const float punto[3] = {e->posicion.x, e->posicion.y, e->posicion.z};
        v->CentraEn(punto);
    }
}

// A finished action hides its button; a cancelled one leaves it shown for another try.
void GestorInterfaz::DesarmaElemento(bool hecha) {
    // elementoArmado keeps its last value after disarming, so the flag has to be tested with it,
    // and cleared only after this loop.
    for (ElementoSupra& e : adicionales)
        if (accionElementoArmada && e.idElemento == elementoArmado) {
            e.mostrado = uint8_t(!hecha);
            break;
        }
    accionElementoArmada = 0;
    accionElemento = nullptr;
}

void GestorInterfaz::OcultaRadioParacaidas() {
    for (ElementoSupra& e : adicionales)
        if (e.idElemento == ElementoSupra::kIdRadioParacaidas) {
            e.mostrado = 0;
            return;
        }
}

// Unlocking goes one way: once bloqueado is cleared, a datum that turns false later does not lock
// the element again. On a network client nothing is unlocked here.
void GestorInterfaz::DesbloqueaAdicionales() {
    if (EsClienteRed()) return;
    const Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    for (ElementoSupra& e : adicionales)
        if (e.bloqueado && m && m->GetDatoInterfaz(e.condicion)) e.bloqueado = 0;
}

// Adds one request per element, available or not, so that the panel also learns what to hide. With
// paraCuenta the call has a side effect: it can stop the countdown.
void GestorInterfaz::AnadeElementosAdicionales(std::vector<ElementoPanel>& lista, bool paraCuenta) {
    for (const ElementoSupra& e : adicionales) {
        if (e.idElemento == ElementoSupra::kIdContador) {
            ElementoPanel c;
            c.idElemento = e.idElemento;
            int32_t m = 0, s = 0, d = 0;
            // Without a SupraInterfaz the three values stay 0 and the element counts as not
            // running.
            const bool corre = g_SupraInterfaz && g_SupraInterfaz->GetCuentaAtras(m, s, d);
            c.disponible = uint8_t(corre && e.mostrado);
            c.minutos = m;
            c.segundos = s;
            c.decimas = d;
            // Taken from the full time and not from what is left, so a countdown of 2:30 still
            // shows its minutes field at 0:45.
            c.tresPartes = e.hayMinutos;
            // Hidden while it runs: the countdown stops with it.
            if (paraCuenta && !c.disponible && e.iniciado && g_SupraInterfaz) g_SupraInterfaz->ParaCuentaAtras();
            lista.push_back(c);
            continue;
        }
        // No number is shown; the button is marked while its action is armed and grey while it is
        // locked.
        lista.push_back(ElementoPanel::Boton(e.idElemento, e.mostrado != 0, -1, false,
                                             accionElementoArmada && e.idElemento == elementoArmado, e.bloqueado != 0));
    }
}

// Writes the count and then the records. On load the list is rebuilt from the stream, replacing
// what LoadElementos read, and any failed record ends the whole block with 1.
int GestorInterfaz::SerializaAdicionales(int grabar, StreamGrabacion* s) {
    int32_t num = int32_t(adicionales.size());
    s->SerializaInt32(grabar, num);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Dividing the remaining bytes avoids the overflow a multiplication could give, and bounds
        // the allocation below. With 120 bytes left and 56 per record, 2 elements pass and 3 are
        // refused.
        if (num < 0 || num > s->GetRestante() / ElementoSupra::kBytesRegistro) {
            s->MarcaError("interface part: bad additional element count");
            return 1;
        }
        adicionales.assign(size_t(num), ElementoSupra{});
    }
    for (ElementoSupra& e : adicionales)
        if (e.Serializa(grabar, s)) return 1;
    return 0;
}

// An installed hook answers alone, even when it says no; otherwise the destination held by the
// manual window is used, if valid.
bool GestorInterfaz::GetObjetivoFlecha(int32_t& escenario, float pos[3]) {
    if (s_ObjetivoFlecha) return s_ObjetivoFlecha(escenario, pos);
    if (!g_VentanaManual) return false;
    const ObjetivoDestino& d = g_VentanaManual->GetDestino();
    if (!d.valido) return false;
    escenario = d.indiceEscenario;
    for (int i = 0; i < 3; i++) pos[i] = d.pos[i];
    return true;
}

bool GestorInterfaz::BuscaCaminoFlecha(Bicho* b, const float destino[3], PoligonoSuelo* poligono,
                                       std::vector<PasoFlecha>& pasos) {
    if (s_CaminoFlecha) return s_CaminoFlecha(b, destino, poligono, pasos);
    // The search needs a floor polygon at both ends.
    if (!b || !b->poligono || !poligono) return false;
    // The character's own movement rules over every kind of passage.
    constexpr uint32_t kOpcionesFlecha = 1919;
    CapacidadesMovimiento capacidades;
    CapacidadesMovimiento::AjustaABicho(b, &capacidades, kOpcionesFlecha);
    ResultadoCamino r;
    r.Reset();
    // Any result but 0 means no path, and pasos is then left as it was.
    if (BuscadorCaminos::BuscaCamino(b, b->poligono, b->pos, poligono, destino, r, TMOV_ALIADO_SIGUIENTE_OBJETIVO,
                                     kOpcionesFlecha, &capacidades, 1, 0, -1.0f) != 0)
        return false;
    PasosDeCamino(r, pasos);
    return true;
}

// The arrow is stopped before it is destroyed; the result tells whether there was one.
bool GestorInterfaz::QuitaFlecha() {
    if (!flecha) return false;
    flecha->Para();
    flecha.reset();
    return true;
}

// Places the arrow where the character's path leaves towards the objective, or failing that beside
// the objective, and turns the view to it. The previous arrow goes first, so a request that cannot
// be met leaves none on screen.
void GestorInterfaz::MuestraFlecha() {
    QuitaFlecha();
    int32_t escenario = -1;
    float destino[3] = {};
    if (!subInterfazActiva || !GetObjetivoFlecha(escenario, destino)) return;
    Bicho* b = nullptr;
    // For a multiple selection the path starts from its first member.
    if (subInterfazActiva == multiple.get())
        b = multiple->entradas.empty() ? nullptr : multiple->entradas.front();
    else
        b = subInterfazActiva->GetBicho();
    // A scenario of -1 must be refused before the cast, which would turn it into a huge index.
    Sector* sector = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    PoligonoSuelo* poligono = sector ? sector->FindPoligono(destino[0], destino[1]) : nullptr;
    if (!b || !poligono) return;
    std::vector<PasoFlecha> pasos;
    LugarFlecha lugar;
    if (BuscaCaminoFlecha(b, destino, poligono, pasos)) lugar = PuntoSalidaCamino(pasos, BuscaSueloFlecha);
    if (!lugar.poligono) {
        // No path, or no leg leaves: a free point near the objective, turned as seen from the character.
        const PuntoLibre l = BuscaPuntoLibre(destino[0], destino[1], destino[2], poligono,
                                             AnguloFlecha(b->pos, destino), BuscaSueloFlecha, poligono);
        lugar.pos[0] = l.x, lugar.pos[1] = l.y, lugar.pos[2] = l.z;
        lugar.poligono = l.poligono;
        lugar.angulo = l.angulo;
    }
    const auto* suelo = static_cast<const PoligonoSuelo*>(lugar.poligono);
    if (!suelo || !suelo->GetSector()) return;
    EnfocaFlecha(PosMundo{lugar.pos[0], lugar.pos[1], lugar.pos[2], const_cast<PoligonoSuelo*>(suelo)}, lugar.angulo);
    flecha = std::make_unique<FlechaGuia>();
    flecha->Lanza(suelo->GetSector()->GetIndice(), lugar.pos, lugar.angulo);
}

// Shows the place in the main viewer, trying to keep the present camera angles. A 3D scenario
// looks for other angles at the same point; a 2D one moves the point itself with AlejaPunto.
// Opening the viewer anew is the last resort.
void GestorInterfaz::EnfocaFlecha(const PosMundo& lugar, uint32_t angulo) {
    Visor* v = GetVisorPrincipalJuego();
    if (!v || !lugar.poligono || !lugar.poligono->GetSector()) return;
    uint32_t giroCamara = GetAnguloCamara(), inclinacionCamara = GetCamaraValor();
    const float punto[3] = {lugar.x, lugar.y, lugar.z};
    PosMundo desde = lugar;
    if (GetEscenario3D(GetEscenarioPadrePoligono(lugar.poligono))) {
        if (EnfocaPosicionAngulos(punto, lugar, giroCamara, inclinacionCamara, false, false)) return;
        // The copies start from the present angles, which therefore hold if the search leaves them
        // alone.
        uint32_t g = giroCamara, i = inclinacionCamara;
        BuscaPuntoVistaGiro(lugar, giroCamara, inclinacionCamara, g, i);
        giroCamara = g, inclinacionCamara = i;
    } else {
        if (TestVistaPosicion(lugar, giroCamara, inclinacionCamara) ||
            EnfocaPosicionAngulos(punto, lugar, giroCamara, inclinacionCamara, false, false))
            return;
        // Only the copy moves; AlejaPunto searches the same sector, so the index taken from lugar
        // below still fits it.
        AlejaPunto(desde, angulo, giroCamara, inclinacionCamara);
    }
    const int32_t sector = lugar.poligono->GetSector()->GetIndice();
    const Escenario* e = GetEscenario(sector);
    const float grados = BinarioAGrados(inclinacionCamara);
    const float en[3] = {desde.x, desde.y, desde.z};
    v->Open(sector, en, e ? e->FindVistaPorAngulo(grados) : -1, grados, BinarioAGrados(giroCamara), -1.0f);
}

// Backs away from the place against the angle until some point offers a view, seen by its angles
// differing from the present ones. The place and angles change only on success.
void GestorInterfaz::AlejaPunto(PosMundo& lugar, uint32_t angulo, uint32_t& giroCamara, uint32_t& inclinacionCamara) {
    const Sector* sector = lugar.poligono ? lugar.poligono->GetSector() : nullptr;
    if (!sector) return;
    // Steps of 30 units times 1.1, 1.1 x 1.2, 1.1 x 1.2 x 1.3... up to ten times.
    constexpr double kPasoAlejaFlecha = 30.0;
    const double rad = double(int32_t(angulo)) / 683565256.5544953;
    double factor = 1.0;
    // Each distance is measured from the original place: 33, 39.6, 51.5, 72.1, 108.1, 173 and
    // 294.1 units. The next factor would be about 17.6, above 10, so there are seven tries.
    for (double crece = 1.1; factor * crece <= 10.0; crece += 0.1) {
        factor *= crece;
        const float x = float(lugar.x - kPasoAlejaFlecha * factor * std::cos(rad));
        const float y = float(lugar.y - kPasoAlejaFlecha * factor * std::sin(rad));
        PoligonoSuelo* p = sector->FindPoligonoZ(x, y, lugar.z);
        // The first point without floor ends the search, even if there is floor farther on.
        if (!p) return;
        const PosMundo candidato{x, y, lugar.z, p};
        uint32_t g = giroCamara, i = inclinacionCamara;
        BuscaPuntoVistaRed(candidato, g, i);
        if (g != giroCamara || i != inclinacionCamara) {
            lugar = candidato;
            giroCamara = g, inclinacionCamara = i;
            return;
        }
    }
}
