// The developer dialogs listing the campaign missions, the world's characters and its entes.
#include "Desarrollo/DialogosListas.h"

#include "Desarrollo/ListaDialogos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Menus/SesionJuego.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Rutas.h"
#include "utils/MensajePantalla.h"
#include "utils/RutasInstalacion.h"
#include "utils/VariablesTipadas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

// Fills list boxes from folders, the campaign or the loaded world, acts on the chosen row, and
// turns the program's typed variables into editable controls. An opener looks its dialog up by
// name in g_ListaDialogos and shows it again, or makes a new one whose Open registers the
// templates, creates the window, sets that name and fills the controls. Commands then arrive at
// OnCommand, which works out the target from the selected row's text or number, since the rows
// hold no pointers. Launching goes through g_SesionJuego, and the variables panel copies values
// both ways between its controls and the shared variable table. Full screen, tested here and false
// when there is no main window, keeps the openers from doing anything, except where the variables
// opener is told to ignore it.
bool IsPantallaCompleta() {
    if (!g_VentanaPrincipal) return false;
    GEModoVideo modo;
    g_VentanaPrincipal->GetModoVideo(modo);
    return modo.pantallaCompleta;
}

namespace {

// The opener's common steps: nothing in full screen, the open one focused, else a new one.
template <class D> void AbreDialogo(const char* clave) {
    // Tested before anything is allocated, so a refused call leaves nothing behind.
    if (IsPantallaCompleta() || !g_ListaDialogos) return;
    // The key has to equal the name the dialog's own Open gives to SetNombre; if the two differ,
    // this search misses the open dialog and a second one is made.
    if (g_ListaDialogos->FindPorNombre(clave)) {
        g_ListaDialogos->MuestraDialogo(clave);
        return;
    }
    // One that could not be made is listed all the same; it goes on the next frame.
    D* d = new D();
    // Open returns 1 when Create fails. The object is then handed to the list for removal rather
    // than deleted here.
    if (d->Open() != 0) g_ListaDialogos->PorBorrar(d);
}

// The filter boxes and the list flags each one asks for.
struct CasillaFiltro {
    int32_t id;
    uint32_t bits;
};
// The selectable box carries two bits, and Rellena asks for every bit of the mask, so a character
// must be in both lists to pass it. A box added here also needs an id between IDC_VISIBLES and
// IDC_EJECUTABLE, the range D_BICHOS::OnCommand tests, or clicking it will not refill the list.
constexpr CasillaFiltro kFiltros[] = {
    {IDC_SELECCIONABLES, LISTA_SELE | LISTA_SELP},
    {IDC_VISIBLES, LISTA_VISI},
    {IDC_CHOCABLES, LISTA_CHOC},
    {IDC_OCLUSORES, LISTA_OCLU},
    {IDC_ESQUIVABLE, LISTA_ESQU},
    {IDC_EJECUTABLE, LISTA_EJEC},
};

} // namespace

// The Open methods below call this before Create, so the first dialog opened registers the
// templates of them all and later calls return at once.
void RegistraPlantillasDesarrollo() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    using T = TipoControl;
    // A template gives its name, title, width and height, then one row per control: id, type,
    // text, x, y, width, height. One text below is split in two literals because a hex escape
    // takes in all the hex digits after it, and the letter that follows would be read as part of
    // the byte.
    RegistraPlantillaDialogo({"D_ROLLING",
                              "Rolling",
                              460,
                              300,
                              {{IDC_LISTA_ROLLING, T::Lista, "", 10, 10, 200, 250},
                               {IDC_ARRANCAR, T::Boton, "Play", 10, 266, 90, 24},
                               {IDCANCEL, T::Boton, "Cancel", 120, 266, 90, 24},
                               {IDC_STATIC, T::Texto, "Directorio Pantallazos", 220, 10, 230, 18},
                               {IDC_DIR_CAPTURAS, T::Edicion, "", 220, 30, 160, 20},
                               {IDC_CAMBIA_CAPTURAS, T::Boton, "Change", 386, 30, 64, 20},
                               {IDC_VER_CURSOR, T::Casilla, "Visualizar cursor", 220, 60, 230, 20},
                               {IDC_SIN_TERMINAL, T::Casilla,
                                "No Visualizar Terminal ni de co\xc3\xb1"
                                "a",
                                220, 82, 230, 20},
                               {IDC_INFO_DEBUG, T::Casilla, "Informacion Debug", 220, 104, 230, 20},
                               {IDC_STATIC, T::Grupo, "Infomacion teclas durante play", 220, 136, 230, 18},
                               {IDC_STATIC, T::Texto, "INICIO Comienza la grabacion de pantallazos", 220, 156, 230, 18},
                               {IDC_STATIC, T::Texto, "FIN Finaliza la grabacion de pantallazos", 220, 176, 230, 18},
                               {IDC_STATIC, T::Texto, "ESC Finaliza el Play Rolling", 220, 196, 230, 18}}});
    // IDC_LISTA_MISIONES, IDC_ARRANCAR and other ids are shared between templates. That works
    // because a dialog looks up its own controls and has its own OnCommand, but an id must stay
    // unique among the controls one dialog has to tell apart.
    RegistraPlantillaDialogo(
        {"D_ROLLINGREC",
         "Rec Rolling Demo",
         460,
         300,
         {{IDC_LISTA_MISIONES, T::Lista, "", 10, 10, 200, 250},
          {IDC_ARRANCAR, T::Boton, "Rec", 10, 266, 90, 24},
          {IDCANCEL, T::Boton, "Cancel", 120, 266, 90, 24},
          {IDC_STATIC, T::Texto, "File to Rec:", 220, 10, 230, 18},
          {IDC_FICHERO_REC, T::Edicion, "", 220, 30, 160, 20},
          {IDC_CAMBIA_FICHERO_REC, T::Boton, "Change", 386, 30, 64, 20},
          {IDC_VER_TERMINAL_REC, T::Casilla, "Visualizar el terminal al principio", 220, 60, 230, 20},
          {IDC_INFO_DEBUG_REC, T::Casilla, "Informacion Debug", 220, 82, 230, 20},
          {IDC_CONTINUA_QUICK, T::Boton, "Continuar Grabando Quick Rolling ", 220, 114, 230, 24}}});
    RegistraPlantillaDialogo({"D_MISIONES",
                              "Misiones",
                              220,
                              260,
                              {{IDC_LISTA_MISIONES, T::Lista, "", 10, 10, 200, 200},
                               {IDC_ARRANCAR, T::Boton, "Arrancar", 10, 220, 90, 24},
                               {IDCANCEL, T::Boton, "Cancel", 120, 220, 90, 24}}});
    // The starting text of the total has the same width as Rellena's "Total %3d", which gives
    // "Total   0" for an empty list.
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
    // Its controls are made at run time, one row per variable.
    RegistraPlantillaDialogo({"D_VARIABLES", "Variables", 430, 60, {}});
}

// ---- D_ROLLING

namespace {

// Both the folder that Open lists and the prefix Play puts back before the chosen row, so the two
// have to stay the same.
constexpr const char* kDirSalidaRolling = "\\Kstv2\\OUTPUT\\";

// Whether a file name ends in the extension, without regard to case.
bool TieneExtension(const std::string& n, const char* ext) {
    // Compares only the tail of the name. For "demo.rol" and ".ROL" the lengths are 8 and 4, so
    // characters 4 to 7 are checked. A name that is nothing but the extension also passes.
    const size_t l = std::strlen(ext);
    // The sizes are unsigned, so without this test a shorter name would wrap the index below to a
    // huge number.
    if (n.size() < l) return false;
    for (size_t i = 0; i < l; i++)
        if (std::toupper(static_cast<unsigned char>(n[n.size() - l + i])) !=
            std::toupper(static_cast<unsigned char>(ext[i])))
            return false;
    return true;
}

} // namespace

D_ROLLING::~D_ROLLING() { DestroyWindow(); }

// Returns 0 when the window is up and 1 when Create failed, the value the opener tests.
int D_ROLLING::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_ROLLING", 0, 1) != 0) return 1;
    SetNombre("LISTAROLLING");
    // The value returned here has to go back to EndRellenoLista once the rows are in, so no return
    // may be put between the two calls.
    int* estado = BeginRellenoLista(IDC_LISTA_ROLLING);
    ListResetContent(IDC_LISTA_ROLLING);
    // Every plain file counts as one with its archive attribute set.
    for (const std::string& n : PlataformaListaCarpeta(kDirSalidaRolling, false))
        if (TieneExtension(n, ".ROL")) ListAddString(IDC_LISTA_ROLLING, n.c_str());
    EndRellenoLista(IDC_LISTA_ROLLING, estado);
    // Selects the first row so that the button works without a click on the list. With no files
    // there is no selection, which Play checks.
    ListSetCurSel(IDC_LISTA_ROLLING, 0);
    SetItemText(IDC_DIR_CAPTURAS, "\\Kstv2\\OUTPUT\\CAPTURAS\\");
    CheckItem(IDC_INFO_DEBUG, BST_CHECKED);
    return 0;
}

void D_ROLLING::Play() {
    const int sel = ListGetCurSel(IDC_LISTA_ROLLING);
    char fila[260], capturas[261];
    // Nothing is launched without a selected row or when its text cannot be read.
    if (sel < 0 || ListGetText(IDC_LISTA_ROLLING, sel, fila, sizeof fila) < 0) return;
    GetItemText(IDC_DIR_CAPTURAS, capturas, sizeof capturas);
    // The rows hold bare file names, so the folder is put back in front: a row "demo.rol" becomes
    // "\Kstv2\OUTPUT\demo.rol".
    const std::string fichero = std::string(kDirSalidaRolling) + fila;
    if (g_SesionJuego)
        g_SesionJuego->LanzaRolling(fichero.c_str(), capturas, IsChecked(IDC_SIN_TERMINAL), IsChecked(IDC_VER_CURSOR),
                                    IsChecked(IDC_INFO_DEBUG), 1, 1);
}

int64_t D_ROLLING::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    // A list box also reports plain selection changes under the same id, so the notification code
    // is needed to start on a double click alone.
    if (id == IDC_ARRANCAR || (id == IDC_LISTA_ROLLING && codigo == LBN_DBLCLK)) {
        Play();
        // The dialog closes whether or not Play found something to launch.
        Close(0);
    } else if (id == IDC_CAMBIA_CAPTURAS) {
        PideRuta(IDC_DIR_CAPTURAS, true);
    }
    return 0;
}

// ---- D_ROLLINGREC

D_ROLLINGREC::~D_ROLLINGREC() { DestroyWindow(); }

int D_ROLLINGREC::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_ROLLINGREC", 0, 1) != 0) return 1;
    SetNombre("LISTAROLLINGREC");
    ListResetContent(IDC_LISTA_MISIONES);
    // Without g_RutasInstalacion the path becomes the relative "DATA\MISIONES\". The installation
    // folder has to end in its separator, as none is added here.
    const std::string base =
        std::string(g_RutasInstalacion ? g_RutasInstalacion->GetDirInstalacion() : "") + "DATA\\MISIONES\\";
    for (const std::string& dir : PlataformaListaCarpeta(base, true)) {
        // A folder whose name fails the check is passed over with all its missions.
        if (!NombreRelativoSeguro(dir.c_str(), 64)) continue;
        for (const std::string& f : PlataformaListaCarpeta(base + dir, false)) {
            if (!TieneExtension(f, ".mis")) continue;
            // Takes off the four characters of ".mis"; a file called just ".mis" keeps its name,
            // so the row is not left with an empty mission part. File "M1.mis" in folder "NORTE"
            // is listed as "NORTE\M1".
            const std::string corto = f.size() > 4 ? f.substr(0, f.size() - 4) : f;
            ListAddString(IDC_LISTA_MISIONES, (dir + "\\" + corto).c_str());
        }
    }
    ListSetCurSel(IDC_LISTA_MISIONES, 0);
    SetItemText(IDC_FICHERO_REC, "\\Kstv2\\OUTPUT\\ROLLING.ROL");
    CheckItem(IDC_INFO_DEBUG_REC, BST_CHECKED);
    return 0;
}

void D_ROLLINGREC::Rec() {
    const int sel = ListGetCurSel(IDC_LISTA_MISIONES);
    char fila[260], fichero[261];
    if (sel < 0 || ListGetText(IDC_LISTA_MISIONES, sel, fila, sizeof fila) < 0) return;
    const std::string texto = fila;
    // Splits the row at the first backslash, the one Open put between folder and mission:
    // "NORTE\M1" gives "NORTE" and "M1". A folder name holds no backslash itself, so the first is
    // the right one.
    const size_t barra = texto.find('\\');
    if (barra == std::string::npos) return;
    GetItemText(IDC_FICHERO_REC, fichero, sizeof fichero);
    if (!g_SesionJuego) return;
    // The mission has to be set before the launch, because LanzaMisionDemo is given just the
    // output file and the two options.
    g_SesionJuego->SetMision(texto.substr(0, barra).c_str(), texto.substr(barra + 1).c_str());
    g_SesionJuego->LanzaMisionDemo(fichero, IsChecked(IDC_VER_TERMINAL_REC), IsChecked(IDC_INFO_DEBUG_REC));
}

int64_t D_ROLLINGREC::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    if (id == IDC_ARRANCAR || (id == IDC_LISTA_MISIONES && codigo == LBN_DBLCLK)) {
        Rec();
        Close(0);
    } else if (id == IDC_CAMBIA_FICHERO_REC) {
        PideRuta(IDC_FICHERO_REC, false);
    } else if (id == IDC_CONTINUA_QUICK && g_GestorAplicacion) {
        // Unlike the record button, this one leaves the dialog open.
        g_GestorAplicacion->PideCargaRolling();
    }
    return 0;
}

// ---- D_MISIONES

D_MISIONES::~D_MISIONES() { DestroyWindow(); }

int D_MISIONES::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_MISIONES", 0, 1) != 0) return 1;
    SetNombre("LISTAMISIONES");
    int* estado = BeginRellenoLista(IDC_LISTA_MISIONES);
    ListResetContent(IDC_LISTA_MISIONES);
    // OnCommand uses the row number as the index for GetMision, so the rows have to stay in
    // campaign order, without sorting or extra entries. With no campaign list the box is simply
    // empty.
    if (const ListaMisiones* l = GetListaCampana())
        for (int i = 0; i < l->GetNumMisiones(); i++)
            if (const EntradaMision* e = l->GetMision(i)) ListAddString(IDC_LISTA_MISIONES, e->mis.c_str());
    EndRellenoLista(IDC_LISTA_MISIONES, estado);
    ListSetCurSel(IDC_LISTA_MISIONES, 0);
    return 0;
}

int64_t D_MISIONES::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    // Everything but the start button and a double click on the list leaves here, so the Close
    // below is not reached by a mere selection change.
    if (id != IDC_ARRANCAR && !(id == IDC_LISTA_MISIONES && codigo == LBN_DBLCLK)) return 0;
    const int sel = ListGetCurSel(IDC_LISTA_MISIONES);
    const ListaMisiones* l = GetListaCampana();
    // Null when there is no campaign list or nothing is selected; the dialog then closes without
    // launching.
    const EntradaMision* e = l && sel >= 0 ? l->GetMision(sel) : nullptr;
    if (e && g_SesionJuego) {
        // The entry supplies the folder as well, which the row does not show.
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
    // The first fill uses the same path as a filter click, so the mask, the rows and the total
    // agree from the start.
    Rellena();
    return 0;
}

void D_BICHOS::Rellena() {
    // Rebuilt from the boxes on each fill, so clearing a box drops its bits. With no box ticked
    // the mask is 0 and every character passes.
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
            // The character must have all the bits asked for, not just one. With the visible and
            // collidable boxes ticked, one that is only visible gives a result different from the
            // mask and is skipped.
            if (!b || (uint32_t(b->listasMundo) & mascara_) != mascara_) continue;
            const char* t = b->GetNombreToken();
            // BuscaSeleccionado depends on this form, the token first and then an opening bracket,
            // so change both together.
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
    // Cuts the row at its first bracket: "PEPE(3)" gives "PEPE". A token must therefore hold no
    // bracket of its own. The scenario number is for the reader and takes no part in the search.
    token = token.substr(0, token.find('('));
    // Looks the character up afresh by name, so no pointer from the time of the fill is used. The
    // caller has to expect null.
    return g_Mundo->FindBicho(token.c_str());
}

namespace {

// Debug on a character: the main viewer shows its scenario centred on it, and the notice line
// names it with its place.
void MuestraBichoDepurado(const Bicho& b) {
    // Any link of this chain may be absent, and then the view is left alone while the notice is
    // still shown.
    Visor* visor = g_SupraInterfaz && g_SupraInterfaz->GetGestorVisores()
                       ? g_SupraInterfaz->GetGestorVisores()->GetVisorPrincipal()
                       : nullptr;
    if (visor) {
        if (visor->escenario != b.escenario) visor->SetEscenario(b.escenario);
        // Tested again after SetEscenario: the view is centred only if the viewer really is in the
        // character's scenario, since the position would mean nothing in another one.
        if (visor->escenario == b.escenario) visor->CentraEn(b.pos);
    }
    const char* t = b.GetNombreToken();
    MuestraAviso("%s: escenario %d, (%.0f, %.0f, %.0f)", t ? t : "", int(b.escenario), double(b.pos[0]),
                 double(b.pos[1]), double(b.pos[2]));
}

} // namespace

int64_t D_BICHOS::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    // Relies on the filter ids being consecutive, with no other control's id between them. A
    // change to any filter rebuilds the whole list.
    if (id >= IDC_VISIBLES && id <= IDC_EJECUTABLE) {
        Rellena();
    } else if ((id == IDC_DEBUG && codigo == BN_CLICKED) || (id == IDC_LISTA_BICHOS && codigo == LBN_DBLCLK)) {
        if (const Bicho* b = BuscaSeleccionado()) MuestraBichoDepurado(*b);
    }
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
                // An ente without a token still gets an empty row, because BuscaSeleccionado goes
                // by position and a missing row would shift the ones after it.
                const char* t = e->GetNombreToken();
                ListAddString(IDC_LISTA_ENTES, t ? t : "");
            }
    EndRellenoLista(IDC_LISTA_ENTES, estado);
    ListSetCurSel(IDC_LISTA_ENTES, 0);
    return 0;
}

// Tokens may be empty here, so the row is matched by its place and not by its text. This assumes
// the world's list still has the order it had when Open filled the box.
Ente* D_ENTES::BuscaSeleccionado() {
    const int sel = ListGetCurSel(IDC_LISTA_ENTES);
    if (sel < 0 || !g_Mundo) return nullptr;
    int i = 0;
    // Walks the linked list while counting nodes: row 2 stops at the third node. A row past the
    // end of the list gives null.
    for (NodoLista* m = g_Mundo->entes.GetPrimerNodo(); m; m = g_Mundo->entes.GetSiguiente(m), i++)
        if (i == sel) return ListaEnlazada<Ente*>::GetElemento(m);
    return nullptr;
}

int64_t D_ENTES::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    // An ente has no place to show: the notice line gives its kind and state.
    if ((id == IDC_DEBUG && codigo == BN_CLICKED) || (id == IDC_LISTA_ENTES && codigo == LBN_DBLCLK))
        if (const Ente* e = BuscaSeleccionado())
            MuestraAviso("%s: tipo %d, flags 0x%X%s", e->GetNombre() ? e->GetNombre() : "", int(e->tipo),
                         unsigned(e->flags), e->IsCargado() ? "" : ", sin cargar");
    return 0;
}

// ---- Openers

void AbreDialogoRolling() { AbreDialogo<D_ROLLING>("LISTAROLLING"); }
void AbreDialogoRollingRec() { AbreDialogo<D_ROLLINGREC>("LISTAROLLINGREC"); }
void AbreDialogoMisiones() { AbreDialogo<D_MISIONES>("LISTAMISIONES"); }
void AbreDialogoBichos() { AbreDialogo<D_BICHOS>("LISTABICHOS"); }
void AbreDialogoEntes() { AbreDialogo<D_ENTES>("LISTAENTES"); }

// ---- D_VARIABLES

namespace {

// A scaled limit or position as a 16-bit track-bar word, truncated.
int32_t Palabra16(double v) {
    // Only a NaN differs from itself. It would pass through the clamp unchanged, and converting it
    // to an integer is undefined.
    if (!(v == v)) return 0;
    // Clamped before the conversion so that the result fits 16 bits: 40000 becomes 32767, while
    // 12.9 becomes 12 and -12.9 becomes -12.
    return int32_t(std::trunc(std::clamp(v, -32768.0, 32767.0)));
}

} // namespace

D_VARIABLES::~D_VARIABLES() {
    // The rows go before the window, so a Sincroniza that ran during its destruction would find
    // none and could not overwrite variables from vanishing controls.
    filas_.clear();
    DestroyWindow();
}

// Finds the factor from a variable's units to track-bar steps: starting at the base, it divides by
// ten until both limits fit in 16 bits. For 0 to 1000 with base 100, 100000 is too large, so the
// factor drops to 10 and the bar runs to 10000, in steps of 0.1.
double D_VARIABLES::EscalaBarra(double minimo, double maximo, double base) {
    double escala = base;
    // Limits that never fit (not finite) stop at a hundred tens down and are clamped.
    for (int i = 0; i < 100; i++) {
        if (std::fabs(minimo * escala) <= 32767.0 && std::fabs(maximo * escala) <= 32767.0) break;
        escala /= 10.0;
    }
    return escala;
}

int D_VARIABLES::Open() {
    RegistraPlantillasDesarrollo();
    if (Create("D_VARIABLES", 0, 1) != 0) return 1;
    SetNombre("VARIABLESGENERALES");
    // Construye has to come first, as Apply fills the rows it makes. Apply also sets the scale
    // that Sincroniza divides by, so no reading of the bars may come before it.
    Construye();
    Apply();
    return 0;
}

// Makes a control under the next free id and widens the extent that later sizes the window. The id
// is used up and returned even if the control could not be added, but then the extent does not
// grow.
int32_t D_VARIABLES::Hijo(TipoControl tipo, int16_t x, int16_t y, int16_t w, int16_t h) {
    const int32_t id = siguienteId_++;
    if (!AnadeControl({id, tipo, "", x, y, w, h})) return id;
    derecha_ = std::max(derecha_, x + w);
    abajo_ = std::max(abajo_, y + h);
    return id;
}

void D_VARIABLES::Construye() {
    const VariablesTipadas* t = GetVariablesTipadas();
    const size_t n = t ? t->GetVariables().size() : 0;
    // With no variables there are no rows and no Save button, and the window keeps its template
    // size.
    if (n == 0) return;
    // Rows past the 16-bit place of the controls are not made.
    const size_t filas = std::min(n, size_t((32767 - 10 - 39 - 30) / 34));
    filas_.resize(filas);
    int y = 10;
    for (size_t i = 0; i < filas; i++) {
        const VariableTipada& v = t->GetVariables()[i];
        FilaVariable& f = filas_[i];
        y = 10 + 34 * int(i);
        const int16_t y16 = int16_t(y);
        // The name is kept instead of a pointer; Apply and Sincroniza look the variable up by it
        // and skip a row whose variable is not found.
        f.nombre = v.nombre;
        f.idNombre = Hijo(TipoControl::Texto, 10, y16, 250, 15);
        f.idTextoValor = Hijo(TipoControl::Texto, 260, y16, 50, 15);
        f.idRango = Hijo(TipoControl::Texto, 310, y16, 100, 15);
        // The value control sits under the 15-high labels and ends at y + 34, just where the next
        // row begins.
        const int16_t yv = int16_t(y + 16);
        switch (v.tipo) {
            case VAR_FLOAT:
            case VAR_INT: f.idValor = Hijo(TipoControl::Barra, 10, yv, 410, 18); break;
            case VAR_BOOL: f.idValor = Hijo(TipoControl::Casilla, 10, yv, 410, 18); break;
            case VAR_CADENA: f.idValor = Hijo(TipoControl::Edicion, 10, yv, 410, 18); break;
            default: break;
        }
    }
    // After the loop y is still the top of the last row, whose control ends at y + 34, so 39
    // leaves a gap of 5. With two rows y is 44 and the button starts at 83.
    idGuardar_ = Hijo(TipoControl::Boton, 10, int16_t(y + 39), 410, 30);
    SetItemText(idGuardar_, "Save");
    // The value controls and the button reach x = 420, which gives a width of 430. With two rows
    // the button ends at 113 and the height becomes 148.
    if (derecha_ >= 0) SetTamano(derecha_ + 10, abajo_ + 35);
}

// Copies from the variables to the controls; Sincroniza goes the other way.
void D_VARIABLES::Apply() {
    VariablesTipadas* t = GetVariablesTipadas();
    if (!t) return;
    // Enough for the longest range text: two negative floats of the largest size take 43
    // characters each, which makes 89 with the slash, the space and the terminator.
    char texto[96];
    for (FilaVariable& f : filas_) {
        const VariableTipada* v = t->FindVariable(f.nombre.c_str());
        if (!v) continue;
        SetItemText(f.idNombre, v->nombre.c_str());
        switch (v->tipo) {
            case VAR_FLOAT:
            case VAR_INT: {
                const bool real = v->tipo == VAR_FLOAT;
                const double minimo = real ? double(v->minFloat) : double(v->minInt);
                const double maximo = real ? double(v->maxFloat) : double(v->maxInt);
                const double valor = real ? double(v->valorFloat) : double(v->valorInt);
                // Base 100 lets a float's bar move in hundredths where the limits allow it;
                // integers start at one step per unit. The scale is kept in the row for turning
                // positions back into values.
                f.escala = EscalaBarra(minimo, maximo, real ? 100.0 : 1.0);
                if (real) {
                    std::snprintf(texto, sizeof texto, "%5.2f", valor);
                    SetItemText(f.idTextoValor, texto);
                    std::snprintf(texto, sizeof texto, "%5.2f/%5.2f ", minimo, maximo);
                } else {
                    std::snprintf(texto, sizeof texto, "%d", v->valorInt);
                    SetItemText(f.idTextoValor, texto);
                    std::snprintf(texto, sizeof texto, "%d/%d ", v->minInt, v->maxInt);
                }
                SetItemText(f.idRango, texto);
                const int32_t bajo = Palabra16(minimo * f.escala), alto = Palabra16(maximo * f.escala);
                // The message takes both limits in one parameter, the minimum in the low word and
                // the maximum in the high one, which is why they must fit 16 bits.
                SendItem(f.idValor, TBM_SETRANGE, 1, int64_t(HazWParam(bajo, alto)));
                // Sent after the range, because a track bar holds its position within the range it
                // has at that moment. With limits 0 to 5 and value 1.25 the range is 0 to 500 and
                // the position 125.
                SendItem(f.idValor, TBM_SETPOS, 1, Palabra16(valor * f.escala));
                break;
            }
            case VAR_BOOL: CheckItem(f.idValor, v->valorBool ? BST_CHECKED : BST_UNCHECKED); break;
            case VAR_CADENA: SetItemText(f.idValor, v->cadena.c_str()); break;
            default: break;
        }
    }
}

void D_VARIABLES::Sincroniza() {
    VariablesTipadas* t = GetVariablesTipadas();
    if (!t) return;
    char texto[kMaxCadena + 1];
    // All rows are read back, not just the one that changed, so the variables beside it are also
    // rewritten from what their controls show.
    for (const FilaVariable& f : filas_) {
        VariableTipada* v = t->FindVariable(f.nombre.c_str());
        if (!v) continue;
        switch (v->tipo) {
            case VAR_FLOAT:
                // Undoes the scaling of Apply: position 125 at scale 100 gives 1.25. The result is
                // as fine as the bar's steps, so 1.257 comes back as 1.25.
                v->valorFloat = float(double(SendItem(f.idValor, TBM_GETPOS, 0, 0)) / f.escala);
                std::snprintf(texto, sizeof texto, "%5.2f", double(v->valorFloat));
                SetItemText(f.idTextoValor, texto);
                break;
            case VAR_INT: {
                // Rounded because a scale such as 0.1 has no exact binary form and the division
                // could land just under the whole number. With a limit of 100000 the scale is 0.1,
                // and position 1234 stands for 12340.
                const double valor = std::round(double(SendItem(f.idValor, TBM_GETPOS, 0, 0)) / f.escala);
                // Limited to the 32-bit range first, as converting a larger double to an integer
                // is undefined.
                v->valorInt = int32_t(std::clamp(valor, -2147483648.0, 2147483647.0));
                std::snprintf(texto, sizeof texto, "%d", v->valorInt);
                SetItemText(f.idTextoValor, texto);
                break;
            }
            case VAR_BOOL: v->valorBool = IsChecked(f.idValor); break;
            case VAR_CADENA:
                // Text longer than kMaxCadena is cut to the buffer before it is stored.
                GetItemText(f.idValor, texto, sizeof texto);
                v->cadena = texto;
                break;
            default: break;
        }
    }
}

int64_t D_VARIABLES::OnCommand(int32_t codigo, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    // The test for zero covers a panel without rows, where no button was made. Other notifications
    // from the button also end in this branch and so do not reach the rows.
    if (idGuardar_ && id == idGuardar_) {
        if (codigo == BN_CLICKED)
            if (VariablesTipadas* t = GetVariablesTipadas()) t->Save();
        return 0;
    }
    // A command from a value control, whatever its code, brings the variables up to date at once;
    // Save is called only by the button. Rows with 0xFFFF as their id are left out of the match.
    for (const FilaVariable& f : filas_)
        if (f.idValor != 0xFFFF && f.idValor == id) {
            Sincroniza();
            break;
        }
    return 0;
}

int64_t D_VARIABLES::OnMessage(uint32_t mensaje, uint64_t wParam, int64_t /*lParam*/) {
    // The track bars' line, page and thumb notifications.
    const int32_t codigo = PalabraBaja(wParam);
    // Track bars report through WM_HSCROLL and not as commands, hence this second way into
    // Sincroniza. Code 5 is sent while the thumb is dragged, so the variable follows it live; the
    // end-of-track code, 8, is ignored.
    if (mensaje == WM_HSCROLL && codigo >= 0 && codigo <= 5) Sincroniza();
    return 0;
}

void AbreDialogoVariables(bool aunEnPantallaCompleta) {
    // The flag lifts only the full-screen condition; the dialog list is required either way. That
    // extra choice is why this opener does not go through AbreDialogo, whose steps it otherwise
    // repeats.
    if ((!aunEnPantallaCompleta && IsPantallaCompleta()) || !g_ListaDialogos) return;
    if (g_ListaDialogos->FindPorNombre("VARIABLESGENERALES")) {
        g_ListaDialogos->MuestraDialogo("VARIABLESGENERALES");
        return;
    }
    auto* d = new D_VARIABLES();
    if (d->Open() != 0) g_ListaDialogos->PorBorrar(d);
}
