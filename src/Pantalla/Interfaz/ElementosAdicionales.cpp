// The interface's additional elements: reading them, their mission events, presses, locks, their
// requests to the items panel and their block of the saved part.
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/ElementoPanel.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// A network client locks what it starts and unlocks nothing: the host decides.
bool EsClienteRed() {
    return GetEstadoPartida().red && GestorInterfaz::s_EsClienteRed && GestorInterfaz::s_EsClienteRed();
}

} // namespace

void GestorInterfaz::LoadElementos(const NodoMsb* interfaz) {
    adicionales.clear();
    const NodoMsb* supra = interfaz ? interfaz->FindTag("SUPRAINTERFAZ") : nullptr;
    const NodoMsb* lista = supra ? supra->FindTag("ELEMENTOS") : nullptr;
    if (!lista) return;
    const int32_t dificultad = GetEstadoPartida().dificultad;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++)
        adicionales.push_back(ElementoSupra::Lee(lista->GetElemento(i), dificultad));
}

void GestorInterfaz::OnEventoMision(int32_t codigo) {
    const uint32_t c = uint32_t(codigo);
    if (c == 0) return;
    for (ElementoSupra& e : adicionales) {
        if (c == e.eventoInicio && !e.iniciado && !e.mostrado) {
            if (EsClienteRed()) e.bloqueado = 1;
            e.mostrado = e.iniciado = 1;
            adicionalMostrado = 1;
            grupos[7] = mostrado;
            if (terminal) terminal->SetActivoGrupo(7, mostrado != 0);
            if (e.idElemento == ElementoSupra::kIdContador && g_SupraInterfaz)
                g_SupraInterfaz->SetCuentaAtras(e.minutos, e.segundos, e.decimas, int32_t(e.eventoLanza));
        } else if (c == e.eventoLanza) {
            e.mostrado = uint8_t(GetAccionDeElemento(e.idElemento) != 0);
        } else if (c == e.eventoFin && e.mostrado) {
            e.mostrado = 0;
        }
    }
}

void GestorInterfaz::PulsaElementoAdicional(int32_t idElemento) {
    if (idElemento == ElementoSupra::kIdContador || idElemento == 0) return;
    ElementoSupra* e = nullptr;
    for (ElementoSupra& a : adicionales)
        if (a.idElemento == idElemento) {
            e = &a;
            break;
        }
    if (!e) return;
    if (e->eventoLanza) {
        if (auto* panel = elementos.empty() ? nullptr : dynamic_cast<SubInterfaz*>(elementos.front().get())) {
            Orden o;
            o.tipo = GetTipoOrdenDeNombre("V_LANZA_EVENTO");
            o.SetPalabra(0, int32_t(e->eventoLanza));
            panel->OnOrden(o, 0);
        }
        e->mostrado = 0;
    }
    const int32_t accion = GetAccionDeElemento(idElemento);
    if (!accion) return;
    accionElemento = GetAccionInterfaz(accion);
    accionElementoArmada = 1;
    elementoArmado = idElemento;
    e->mostrado = 1;
    if (!e->posicion.poligono || !GetPickPrincipal()) return;
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    if (Visor* v = gv ? gv->GetVisorPrincipal() : nullptr) {
        const float punto[3] = {e->posicion.x, e->posicion.y, e->posicion.z};
        v->CentraEn(punto);
    }
}

void GestorInterfaz::DesarmaElemento(bool hecha) {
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

void GestorInterfaz::DesbloqueaAdicionales() {
    if (EsClienteRed()) return;
    const Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    for (ElementoSupra& e : adicionales)
        if (e.bloqueado && m && m->GetDatoInterfaz(e.condicion)) e.bloqueado = 0;
}

void GestorInterfaz::AnadeElementosAdicionales(std::vector<ElementoPanel>& lista, bool paraCuenta) {
    for (const ElementoSupra& e : adicionales) {
        if (e.idElemento == ElementoSupra::kIdContador) {
            ElementoPanel c;
            c.idElemento = e.idElemento;
            int32_t m = 0, s = 0, d = 0;
            const bool corre = g_SupraInterfaz && g_SupraInterfaz->GetCuentaAtras(m, s, d);
            c.disponible = uint8_t(corre && e.mostrado);
            c.minutos = m;
            c.segundos = s;
            c.decimas = d;
            c.tresPartes = e.hayMinutos;
            // Hidden while it runs: the countdown stops with it.
            if (paraCuenta && !c.disponible && e.iniciado && g_SupraInterfaz) g_SupraInterfaz->ParaCuentaAtras();
            lista.push_back(c);
            continue;
        }
        lista.push_back(ElementoPanel::Boton(e.idElemento, e.mostrado != 0, -1, false,
                                             accionElementoArmada && e.idElemento == elementoArmado, e.bloqueado != 0));
    }
}

int GestorInterfaz::SerializaAdicionales(int grabar, StreamGrabacion* s) {
    int32_t num = int32_t(adicionales.size());
    s->SerializaInt32(grabar, num);
    if (s->HayError()) return 1;
    if (!grabar) {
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
