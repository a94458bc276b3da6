// The connection screen.
#include "Menus/PantallaConexion.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaJugadores.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

// Shows the connections of g_SesionRed and opens the chosen one through the PartidaRed object. The
// selected row drives the screen: Update compares it with seleccionAnterior and points editActivo
// at the address field only for a kDireccion connection, while Draw asks for the kind again on
// each call. Conecta gathers the address, connects and moves to the session list; Vuelve closes
// the network session and goes back. Row numbers double as connection indices throughout.
ItemConexion::ItemConexion(const char* n, GEFuente* f, bool d) : nombre(n ? n : ""), fuente(f), disponible(d) {}

void ItemConexion::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    if (!fuente) return;
    const char* nodi = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("NODI") : nullptr;
    char texto[300];
    std::snprintf(texto, sizeof texto, "%s %s %s", seleccionado ? "\t999" : "\t666", nombre.c_str(),
                  disponible ? " " : (nodi ? nodi : ""));
    DibujaTextoFila(area, *fuente, x, y, 0xFFFF, texto, seleccionado);
}

// The graphics library belongs to this class and is deleted here. editActivo points at a member or
// at nothing, so it is only cleared.
void PantallaConexion::Free() {
    if (!inicializada) return;
    delete libreria;
    libreria = nullptr;
    PantallaMenuRed::Free();
    botonStart = nullptr;
    lista = nullptr;
    editActivo = nullptr;
}

int PantallaConexion::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                           const GERectangulo* r) {
    int error = PantallaMenuRed::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    botonStart = CreaBotonGrafico();
    if (!botonStart) return 1;
    return editDireccion.Init(GetFuenteListaMenu(), 246, 394, kMaxDireccion, 300, " ", 0xFFFF, false);
}

void PantallaConexion::Abre() {
    QuitaLista();
    lista = CreaLista();
    CargaLibreria(kLibreria, kFondo);
    botonStart->SetGrafico(BuscaGrafico("START"));
    // A second library object, kept for the address label that Draw looks up by name. If it cannot
    // be loaded the pointer goes back to null, and Draw then leaves out both the label and the
    // field.
    delete libreria;
    libreria = new (std::nothrow) GELibreriaGrafica;
    if (libreria && libreria->Carga(kLibreria) != 0) {
        delete libreria;
        libreria = nullptr;
    }
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    // Rows go in by connection index, because GetTipoSeleccion and Conecta pass the selected row
    // straight to the network code.
    for (int32_t i = 0; lista && g_SesionRed && i < g_SesionRed->GetNumConexiones(); ++i) {
        auto* item = new (std::nothrow)
            ItemConexion(g_SesionRed->GetNombreConexion(i), GetFuenteListaMenu(), g_SesionRed->IsConexionDisponible(i));
        if (item && !lista->AddItem(item)) delete item;
    }
    // With -1 here, the next Update treats any selected row as new and sets editActivo for it.
    seleccionAnterior = -1;
    editActivo = nullptr;
}

void PantallaConexion::QuitaLista() { BorraLista(lista); }

void PantallaConexion::Cierra() {
    if (botonStart) botonStart->SetGrafico(nullptr);
    QuitaLista();
    delete libreria;
    libreria = nullptr;
    editActivo = nullptr;
}

void PantallaConexion::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonStart) botonStart->SetPos(offsetX + 234, offsetY + 422);
    if (lista) lista->SetRect({offsetX + 173, offsetY + 90, 292, 241});
    editDireccion.x = offsetX + 246;
    editDireccion.y = offsetY + 394;
}

int32_t PantallaConexion::GetTipoSeleccion() {
    if (!lista || !g_SesionRed || lista->seleccionado < 0) return -1;
    return g_SesionRed->GetTipoConexion(lista->seleccionado);
}

void PantallaConexion::Update() {
    // Acts only when the row changes, so an editActivo that OnKey has cleared stays null until
    // another row is selected.
    if (lista && lista->seleccionado != seleccionAnterior) {
        seleccionAnterior = lista->seleccionado;
        editActivo = GetTipoSeleccion() == ConexionRed::kDireccion ? &editDireccion : nullptr;
    }
    PantallaMenuRed::Update();
}

void PantallaConexion::Draw(GEAreaDibujo& area) {
    if (GetTipoSeleccion() == ConexionRed::kDireccion && libreria && libreria->GetNumImagenes() > 0) {
        if (GEBitmap* b = libreria->GetBitmap(kEtiquetaDireccion))
            area.DrawBitmap(offsetX + 161, offsetY + 360, b, 0, nullptr, DIBUJO_NORMAL, 32);
        editDireccion.Draw(area);
    }
    PantallaMenuRed::Draw(area);
    // Drawn after the base screen, so the network status lies on top of it.
    if (PartidaRed* p = GetPartida()) p->DrawEstadoCorto(area);
}

void PantallaConexion::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if ((hija == botonStart && codigo == NOTIF_BOTON_ACTIVADO) ||
        (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK)) {
        // When CierraAviso returns true the press has been used up on the notice, and no
        // connection is tried.
        if (!CierraAviso()) Conecta();
    }
}

// The address stays null unless the kind is kLocal or kDireccion. A rejected address or a failed
// connection shows a notice and leaves the player on this screen; only success changes it. A
// missing PartidaRed is reported like a failed connection.
void PantallaConexion::Conecta() {
    if (!lista || lista->seleccionado < 0 || !lista->GetSeleccionado()) return;
    const int32_t indice = lista->seleccionado;
    const int32_t tipo = GetTipoSeleccion();
    const char* direccion = nullptr;
    if (tipo == ConexionRed::kLocal) direccion = "";
    if (tipo == ConexionRed::kDireccion) {
        direccion = editDireccion.GetTexto();
        if (!EsTextoValido(direccion)) {
            MuestraAviso("IPIN", botonStart);
            return;
        }
    }
    PartidaRed* p = GetPartida();
    if (!p || p->Conecta(indice, direccion) != 0) {
        MuestraAviso("ECON", botonStart);
        return;
    }
    MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaSesiones);
}

void PantallaConexion::Vuelve() {
    CierraSesionRed();
    MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaJugadoresRed);
}

// The list sees plain key presses before the address field, so a key that moves the selection
// never reaches the text. Events with modifiers, or other than a key press, skip the switch and go
// straight to the field if it is active.
bool PantallaConexion::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo == EVT_TECLA_ABAJO && e.modificadores == 0) {
        switch (e.a) {
            case 13: Conecta(); return true;
            case 27: Vuelve(); return true;
            default:
                if (V_ListaItems::MueveConTecla(lista, e.a)) return true;
                break;
        }
    }
    if (!editActivo) return false;
    bool manejado = false;
    if (editActivo->OnKey(e, &manejado) == EditTexto::RESULTADO_ESCAPE) editActivo = nullptr;
    return manejado;
}

void PantallaConexion::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
