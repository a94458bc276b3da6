// The character panel: its item entries, the armed one and the batch buttons.
#include "Pantalla/Interfaz/PanelMochila.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>

namespace {

constexpr int32_t kElementoRecBatch = 131, kElementoPlayBatch = 132;

} // namespace

int PanelMochila::Init(uint32_t i, const NodoMsb* definicion) {
    items.clear();
    armada = nullptr;
    modoLote = 0;
    char token[41] = {};
    if (definicion) definicion->GetCadenaTag("TOKEN", token, sizeof token, "");
    if (!token[0]) return 1;
    SubInterfaz::Init(i, token);
    BuscaBicho();
    for (const char* lista : {"ITEMS_BASICOS", "ITEMS"}) {
        if (LoadItems(definicion->FindTag(lista)) != 0) {
            Libera();
            return 1;
        }
    }
    return 0;
}

int PanelMochila::LoadItems(const NodoMsb* lista) {
    if (!lista) return 0;
    const int32_t n = lista->GetNumElementos();
    for (int32_t i = 0; i < n; ++i) {
        const NodoMsb* hijo = lista->GetElemento(i);
        char item[41] = {};
        if (hijo) hijo->CopyCadena(item, sizeof item);
        std::unique_ptr<AccionNombrada> e = CreaAccionNombrada(item);
        if (!e) return 1;
        items.push_back(std::move(e));
    }
    return 0;
}

void PanelMochila::Libera() {
    if (puesto) {
        items.clear();
        armada = nullptr;
    }
    SubInterfaz::Libera();
}

void PanelMochila::BuscaBicho() {
    indiceAliado = GetIndiceComandoToken(nombre);
    bicho = GetBichoComando(indiceAliado);
}

void PanelMochila::SueltaArmada() {
    if (armada && armada->pulsada) armada->Suelta(GetBicho());
    armada = nullptr;
    armado = 0;
}

void PanelMochila::OnElemento(int32_t id) {
    if (id == kElementoRecBatch) modoLote = modoLote == 0 ? 1 : 0;
    if (id == kElementoPlayBatch) {
        if (modoLote != 0) {
            if (lote) lote->Para();
            modoLote = 0;
        } else {
            if (lote) lote->Reproduce();
            modoLote = 2;
        }
    }
    AccionNombrada* e = nullptr;
    for (const auto& item : items)
        if (item->elemento == id) {
            e = item.get();
            break;
        }
    if (e == armada) return;
    SueltaArmada();
    if (!e) return;
    e->Pulsa(GetBicho());
    if (!e->pulsada) return;
    // An entry whose action the table lacks is never armed: the default action stays.
    if (!GetAccionInterfaz(e->GetIndiceAccion())) {
        e->pulsada = 0;
        return;
    }
    armada = e;
    armado = 1;
}

void PanelMochila::Update() {
    if (armada && !armada->pulsada) {
        armada = nullptr;
        armado = 0;
    }
}

int PanelMochila::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        ResetEstado();
        armada = nullptr;
    }
    if (SubInterfaz::Serializa(grabar, s)) return 1;
    if (!grabar) {
        armado = 0;
        BuscaBicho();
    }
    return 0;
}

int32_t PanelMochila::EligeAccion() const { return indiceAliado == GetIndiceComandoToken("VAZIRI") ? 2 : 1; }

AccionInterfaz* PanelMochila::GetAccion() const {
    return GetAccionInterfaz(armada ? armada->GetIndiceAccion() : EligeAccion());
}

bool PanelMochila::OnRaton(const MensajeRaton& m) {
    AccionInterfaz* a = GetAccion();
    Bicho* b = GetBicho();
    if (!a) return false;
    if (m.GetCodigo() != MensajeRaton::kDerechoSoltado || m.modificadores != 0) {
        a->OnRaton(m, b);
        return false;
    }
    if (b && (b->tipoMotor == FST_CAYENDO || b->tipoMotor == FST_SALTANDO_VALLA || b->tipoMotor == FST_ENCARAMANDOSE))
        return false;
    const bool termina = a->TerminaConBotonDerecho(b);
    a->OnRaton(m, b);
    if (termina && armada) SueltaArmada();
    return false;
}

void PanelMochila::OnOrden(const Orden& orden, int32_t soltar) {
    Orden o = orden;
    const EstadoPartida& e = GetEstadoPartida();
    o.jugador = e.red && e.bandoLocal > 0 ? e.bandoLocal : 0;
    if (lote && modoLote == 1) {
        lote->Add(&o);
        return;
    }
    if (lote && modoLote == 2) return;
    if (soltar && armada) SueltaArmada();
    if (g_SupraInterfaz && GetBicho()) g_SupraInterfaz->DaOrden(GetBicho(), o);
}
