// The developer dialogs listing the campaign missions, the world's characters and its entes.
#include "Desarrollo/DialogosListas.h"

#include "Desarrollo/ListaDialogos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Menus/SesionJuego.h"

#include <cstdio>
#include <string>

namespace {

bool IsPantallaCompleta() {
    if (!g_VentanaPrincipal) return false;
    GEModoVideo modo;
    g_VentanaPrincipal->GetModoVideo(modo);
    return modo.pantallaCompleta;
}

// The opener's common steps: nothing in full screen, the open one focused, else a new one.
template <class D> void AbreDialogo(const char* clave) {
    if (IsPantallaCompleta() || !g_ListaDialogos) return;
    if (g_ListaDialogos->FindPorNombre(clave)) {
        g_ListaDialogos->MuestraDialogo(clave);
        return;
    }
    // One that could not be made is listed all the same; it goes on the next frame.
    D* d = new D();
    if (d->Open() != 0) g_ListaDialogos->PorBorrar(d);
}

// The filter boxes and the list flags each one asks for.
struct CasillaFiltro {
    int32_t id;
    uint32_t bits;
};
constexpr CasillaFiltro kFiltros[] = {
    {IDC_SELECCIONABLES, LISTA_SELE | LISTA_SELP},
    {IDC_VISIBLES, LISTA_VISI},
    {IDC_CHOCABLES, LISTA_CHOC},
    {IDC_OCLUSORES, LISTA_OCLU},
    {IDC_ESQUIVABLE, LISTA_ESQU},
    {IDC_EJECUTABLE, LISTA_EJEC},
};

} // namespace

void RegistraPlantillasDesarrollo() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    using T = TipoControl;
    RegistraPlantillaDialogo({"D_MISIONES",
                              "Misiones",
                              220,
                              260,
                              {{IDC_LISTA_MISIONES, T::Lista, "", 10, 10, 200, 200},
                               {IDC_ARRANCAR, T::Boton, "Arrancar", 10, 220, 90, 24},
                               {IDCANCEL, T::Boton, "Cancel", 120, 220, 90, 24}}});
    RegistraPlantillaDialogo({"D_BICHOS",
                              "Lista Elementos",
                              360,
                              300,
                              {{IDC_LISTA_BICHOS, T::Lista, "", 10, 10, 200, 250},
                               {IDC_VISIBLES, T::Casilla, "Visibles", 220, 10, 130, 20},
                               {IDC_CHOCABLES, T::Casilla, "Chocables", 220, 32, 130, 20},
                               {IDC_SELECCIONABLES, T::Casilla, "Seleccionables", 220, 54, 130, 20},
                               {IDC_OCLUSORES, T::Casilla, "Oclusores", 220, 76, 130, 20},
                               {IDC_ESQUIVABLE, T::Casilla, "Esquivable", 220, 98, 130, 20},
                               {IDC_EJECUTABLE, T::Casilla, "Ejecutable", 220, 120, 130, 20},
                               {IDC_TOTAL_BICHOS, T::Texto, "Total   0", 220, 150, 130, 20},
                               {IDC_DEBUG, T::Boton, "Debug", 220, 180, 130, 24},
                               {IDC_INTENDENCIA, T::Boton, "Intendencia", 220, 210, 130, 24},
                               {IDCANCEL, T::Boton, "Cancel", 220, 240, 130, 24}}});
    RegistraPlantillaDialogo({"D_ENTES",
                              "Lista Entes",
                              220,
                              260,
                              {{IDC_LISTA_ENTES, T::Lista, "", 10, 10, 200, 200},
                               {IDC_DEBUG, T::Boton, "Debug", 10, 220, 90, 24},
                               {IDCANCEL, T::Boton, "Cancel", 120, 220, 90, 24}}});
}

// ---- D_MISIONES

D_MISIONES::~D_MISIONES() { DestroyWindow(); }

int D_MISIONES::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_MISIONES", 0, 1) != 0) return 1;
    SetNombre("LISTAMISIONES");
    int* estado = BeginRellenoLista(IDC_LISTA_MISIONES);
    ListResetContent(IDC_LISTA_MISIONES);
    if (const ListaMisiones* l = GetListaCampana())
        for (int i = 0; i < l->GetNumMisiones(); i++)
            if (const EntradaMision* e = l->GetMision(i)) ListAddString(IDC_LISTA_MISIONES, e->mis.c_str());
    EndRellenoLista(IDC_LISTA_MISIONES, estado);
    ListSetCurSel(IDC_LISTA_MISIONES, 0);
    return 0;
}

int64_t D_MISIONES::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    if (id != IDC_ARRANCAR && !(id == IDC_LISTA_MISIONES && codigo == LBN_DBLCLK)) return 0;
    const int sel = ListGetCurSel(IDC_LISTA_MISIONES);
    const ListaMisiones* l = GetListaCampana();
    const EntradaMision* e = l && sel >= 0 ? l->GetMision(sel) : nullptr;
    if (e && g_SesionJuego) {
        g_SesionJuego->SetMision(e->dir.c_str(), e->mis.c_str());
        g_SesionJuego->LanzaMision(false);
    }
    Close(0);
    return 0;
}

// ---- D_BICHOS

D_BICHOS::~D_BICHOS() { DestroyWindow(); }

int D_BICHOS::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_BICHOS", 0, 1) != 0) return 1;
    SetNombre("LISTABICHOS");
    Rellena();
    return 0;
}

void D_BICHOS::Rellena() {
    mascara_ = 0;
    for (const CasillaFiltro& f : kFiltros)
        if (IsChecked(f.id)) mascara_ |= f.bits;
    int* estado = BeginRellenoLista(IDC_LISTA_BICHOS);
    ListResetContent(IDC_LISTA_BICHOS);
    if (g_Mundo) {
        int total = 0;
        const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
        for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
            const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
            if (!b || (uint32_t(b->listasMundo) & mascara_) != mascara_) continue;
            const char* t = b->GetNombreToken();
            const std::string fila = std::string(t ? t : "") + "(" + std::to_string(b->escenario) + ")";
            ListAddString(IDC_LISTA_BICHOS, fila.c_str());
            total++;
        }
        char texto[32];
        std::snprintf(texto, sizeof texto, "Total %3d", total);
        SetItemText(IDC_TOTAL_BICHOS, texto);
    }
    EndRellenoLista(IDC_LISTA_BICHOS, estado);
    ListSetCurSel(IDC_LISTA_BICHOS, 0);
}

Bicho* D_BICHOS::BuscaSeleccionado() {
    const int sel = ListGetCurSel(IDC_LISTA_BICHOS);
    char texto[256];
    if (sel < 0 || !g_Mundo || ListGetText(IDC_LISTA_BICHOS, sel, texto, sizeof texto) < 0) return nullptr;
    std::string token = texto;
    token = token.substr(0, token.find('('));
    return g_Mundo->FindBicho(token.c_str());
}

int64_t D_BICHOS::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    if (id >= IDC_VISIBLES && id <= IDC_EJECUTABLE)
        Rellena();
    else if ((id == IDC_DEBUG && codigo == BN_CLICKED) || (id == IDC_LISTA_BICHOS && codigo == LBN_DBLCLK))
        BuscaSeleccionado(); // found and left as it is: no debug action is defined on it
    return 0;
}

// ---- D_ENTES

D_ENTES::~D_ENTES() { DestroyWindow(); }

int D_ENTES::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_ENTES", 0, 1) != 0) return 1;
    SetNombre("LISTAENTES");
    int* estado = BeginRellenoLista(IDC_LISTA_ENTES);
    ListResetContent(IDC_LISTA_ENTES);
    if (g_Mundo)
        for (NodoLista* m = g_Mundo->entes.GetPrimerNodo(); m; m = g_Mundo->entes.GetSiguiente(m))
            if (const Ente* e = ListaEnlazada<Ente*>::GetElemento(m)) {
                const char* t = e->GetNombreToken();
                ListAddString(IDC_LISTA_ENTES, t ? t : "");
            }
    EndRellenoLista(IDC_LISTA_ENTES, estado);
    ListSetCurSel(IDC_LISTA_ENTES, 0);
    return 0;
}

Ente* D_ENTES::BuscaSeleccionado() {
    const int sel = ListGetCurSel(IDC_LISTA_ENTES);
    if (sel < 0 || !g_Mundo) return nullptr;
    int i = 0;
    for (NodoLista* m = g_Mundo->entes.GetPrimerNodo(); m; m = g_Mundo->entes.GetSiguiente(m), i++)
        if (i == sel) return ListaEnlazada<Ente*>::GetElemento(m);
    return nullptr;
}

int64_t D_ENTES::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    if ((id == IDC_DEBUG && codigo == BN_CLICKED) || (id == IDC_LISTA_ENTES && codigo == LBN_DBLCLK))
        BuscaSeleccionado(); // found and left as it is: no debug action is defined on it
    return 0;
}

// ---- Openers

void AbreDialogoMisiones() { AbreDialogo<D_MISIONES>("LISTAMISIONES"); }
void AbreDialogoBichos() { AbreDialogo<D_BICHOS>("LISTABICHOS"); }
void AbreDialogoEntes() { AbreDialogo<D_ENTES>("LISTAENTES"); }
