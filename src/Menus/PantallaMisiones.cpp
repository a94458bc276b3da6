// The mission file list screen.
#include "Menus/PantallaMisiones.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/Rutas.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_Deslizador.h"
#include "utils/GestorFicheros.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <new>

// Builds a list of mission files found on disk and launches the selected one. Abre makes a fresh
// list, scans the folders into it and clears the session's mission; Cierra deletes the list, while
// the button and slider live on from Init. Inicia is the common end of the button, the double
// click and Enter: it applies the difficulty, writes folder and name into the session and has the
// main menu launch the mission. The items remember folder and name apart, because the session
// needs them that way.
ItemFicheroMision::ItemFicheroMision(const char* n, const char* d, GEFuente* f)
    : nombre(n ? n : ""), dir(d ? d : ""), fuente(f) {}

std::string ItemFicheroMision::GetTextoFila() const {
    if (IgualTextoSinCaso(dir.c_str(), nombre.c_str())) return nombre;
    return dir + "\\ " + nombre;
}

void ItemFicheroMision::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    if (!fuente) return;
    char texto[600];
    // Names are drawn as data, never as a format.
    std::snprintf(texto, sizeof texto, "%s %s", seleccionado ? "\t999" : "\t666", GetTextoFila().c_str());
    DibujaTextoFila(area, *fuente, x, y, 0xFFFF, texto, seleccionado);
}

void PantallaMisiones::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    botonStart = nullptr;
    dificultad = nullptr;
    lista = nullptr;
}

int PantallaMisiones::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                           const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    botonStart = new (std::nothrow) V_BotonTexto;
    if (!botonStart) return 1;
    // Without a string table the key itself is the label; a table that returns null gives an empty
    // one.
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("STAR") : "STAR";
    botonStart->Init(Fuente12Color, kColorMenuNormal, kColorMenuResaltado, texto ? texto : "", -1, nullptr);
    AddHija(botonStart);
    dificultad = new (std::nothrow) V_Deslizador;
    if (!dificultad) return 1;
    dificultad->Init(150, 19, 6, 20, 30, 15);
    // Made with 3, clamped into the range.
    dificultad->SetRango(0, 2, 3);
    uint32_t ids[3];
    // One text for each slider position, 0 to 2, in the same order as the difficulty values.
    for (int32_t i = 0; i < 3; i++) ids[i] = uint32_t(GetIdTextoDificultad(unsigned(i)));
    dificultad->SetTextos(ids, 3, Fuente12Color, 0xF81F);
    AddHija(dificultad);
    return 0;
}

void PantallaMisiones::Abre() {
    // This screen offers no choice of profile, so the first one becomes the session's on every
    // opening.
    if (g_Perfiles && g_SesionJuego && g_Perfiles->GetNumPerfiles() > 0)
        if (const Perfil* p = g_Perfiles->GetPerfil(0)) g_SesionJuego->idPerfil = p->id;
    // A list left from an earlier opening is removed first, or its pointer would be overwritten
    // while it is still a child.
    QuitaLista();
    lista = CreaLista();
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    // Has to follow CreaLista, since SetRect is also what positions the new list.
    SetRect(r);
    if (dificultad) dificultad->SetValor(Perfiles::GetDificultadActual());
    EscaneaMisiones();
    if (g_SesionJuego) g_SesionJuego->SetMision(nullptr, nullptr);
    CargaLibreria(kLibreria, kFondo);
    // The lookup needs the library loaded just above.
    if (dificultad) dificultad->imagenPulgar = BuscaGrafico("BotonBarra");
    SetEnfocada(nullptr);
}

void PantallaMisiones::EscaneaMisiones() {
    if (!lista) return;
    // The mission path is appended without a separator, so a non-empty directory has to end in its
    // own.
    const std::string base =
        std::string(g_GestorFicheros ? g_GestorFicheros->GetDirectorio() : std::string()) + kDirMisiones;
    // The scan goes one level down: files lying directly in the base folder, or in deeper folders,
    // are not listed.
    for (const std::string& carpeta : PlataformaListaCarpeta(base, true)) {
        const std::string dir = base + carpeta + "\\";
        if (dir.size() >= kMaxRuta) continue;
        for (const std::string& fichero : PlataformaListaCarpeta(dir, false)) {
            const size_t n = fichero.size();
            // The length test must come first: with fewer than 4 characters, n - 4 would wrap
            // round in the next test.
            if (n < 4 || dir.size() + n >= kMaxRuta) continue;
            if (!IgualTextoSinCaso(fichero.c_str() + n - 4, ".mis")) continue;
            // A file named only ".mis" keeps its whole name.
            const std::string nombre = n > 4 ? fichero.substr(0, n - 4) : fichero;
            auto* item = new (std::nothrow) ItemFicheroMision(nombre.c_str(), carpeta.c_str(), GetFuenteListaMenu());
            // A refused item still belongs to this function and is deleted here.
            if (item && !lista->AddItem(item)) delete item;
        }
    }
}

void PantallaMisiones::QuitaLista() { BorraLista(lista); }

void PantallaMisiones::Cierra() {
    QuitaLista();
    // The bar image belongs to the library the owner frees.
    if (dificultad) dificultad->imagenPulgar = nullptr;
}

void PantallaMisiones::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonStart) botonStart->SetPosCentro(offsetX + 307, offsetY + 426);
    // Positions are design coordinates plus the centring offsets: with offsets 192 and 144 the
    // list starts at 365, 205.
    if (lista) lista->SetRect({offsetX + 173, offsetY + 61, 292, 241});
    if (dificultad) dificultad->SetPos(offsetX + 424, offsetY + 386);
}

void PantallaMisiones::Inicia() {
    // Applied before the selection is checked, so the difficulty is set even when no mission can
    // start.
    if (dificultad) SetDificultad(dificultad->valor);
    if (!lista || lista->GetNumItems() == 0) return;
    // The cast relies on EscaneaMisiones adding no other kind of item to this list.
    auto* item = static_cast<ItemFicheroMision*>(lista->GetSeleccionado());
    if (!item || !g_SesionJuego) return;
    // The mission must be in the session before the launch that follows.
    g_SesionJuego->SetMision(item->dir.c_str(), item->nombre.c_str());
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL) static_cast<EstadoMenuPrincipal*>(dueno)->LanzaMisionMenu(false);
}

void PantallaMisiones::Vuelve() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaPrincipal);
}

void PantallaMisiones::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if ((hija == botonStart && codigo == NOTIF_BOTON_ACTIVADO) || (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK))
        Inicia();
}

bool PantallaMisiones::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Inicia(); return true;
        case 27: Vuelve(); return true;
        default: return V_ListaItems::MueveConTecla(lista, e.a);
    }
}

void PantallaMisiones::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    if (e.tipo == EVT_RUEDA && lista) {
        // One wheel notch counts 120: a value of 240 moves up 2 rows, or 16 with Shift. A turn
        // smaller than a notch truncates to 0.
        int32_t filas = e.c / 120;
        if (e.modificadores == MOD_SHIFT) filas *= 8;
        // The sign of filas decides which of the two loops runs: positive moves up, negative down.
        for (; filas > 0; filas--) lista->SeleccionAnterior();
        for (; filas < 0; filas++) lista->SeleccionSiguiente();
    }
    V_Ventana::OnMouse(contexto, e);
}
