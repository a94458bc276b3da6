// The mission-end state.
#include "Main/EstadoFinMision.h"

#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "Main/GestorAplicacion.h"
#include "Menus/PantallaResultados.h"
#include "Menus/SesionJuego.h"
#include "Red/PartidaRed.h"
#include "Pantalla/Interfaz/GestorIntendencia.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/Servicio.h"

#include <new>

// Shows one result screen at a time as the root of a window tree, with a background picture behind
// it and, for screens that ask for it, the network game still taking its turns. MuestraPantalla
// picks the screen from the kind and hands it to SetVentana, which closes the old screen, drops
// its background and opens the new one. Opening a screen can lead straight to another, so
// SetVentana must cope with being entered again. Init has to run before a screen can be shown, and
// Libera detaches the tree's root before deleting the screens.
EstadisticasMision* GetEstadisticasMisionActual() {
    return g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetEstadisticas() : nullptr;
}

namespace {

// Stores the pointer before Init runs, so a screen whose Init fails is still freed by Libera.
template <class T> bool CreaPantalla(T*& p, EstadoAplicacion* dueno) {
    p = new (std::nothrow) T;
    return p && p->Init(dueno) == 0;
}

} // namespace

int EstadoFinMision::Init() {
    Libera();
    // Set before anything is created, because Libera frees only when this flag is set; a
    // half-finished Init can then be undone.
    inicializado = true;
    if (CreaArbol() != 0) return 1;
    // The chain stops at the first failure: if the second screen fails, the last three stay null,
    // and Libera's deletes of null do nothing.
    const bool ok = CreaPantalla(pantallaFinMision, this) && CreaPantalla(pantallaMisionFracasada, this) &&
                    CreaPantalla(pantallaMisionCompleta, this) && CreaPantalla(pantallaPuntos, this) &&
                    CreaPantalla(pantallaColeccionario, this);
    return ok ? 0 : 1;
}

void EstadoFinMision::Libera() {
    if (inicializado) {
        if (actual) CierraVentana(actual);
        actual = nullptr;
        if (gestor) gestor->SetRaiz(nullptr);
        LiberaFondo();
        delete pantallaFinMision;
        delete pantallaMisionFracasada;
        delete pantallaMisionCompleta;
        delete pantallaPuntos;
        delete pantallaColeccionario;
        pantallaFinMision = nullptr;
        pantallaMisionFracasada = nullptr;
        pantallaMisionCompleta = nullptr;
        pantallaPuntos = nullptr;
        pantallaColeccionario = nullptr;
        LiberaArbol();
    }
    inicializado = false;
}

void EstadoFinMision::LiberaFondo() {
    delete libreria;
    libreria = nullptr;
    // The background may point into the quartermaster's library instead, so for that one only the
    // pointer is cleared; just the state's own library is deleted.
    fondo = nullptr;
}

void EstadoFinMision::MuestraPantalla(int32_t t, const char* tx) {
    tipo = t;
    texto = tx ? tx : "";
    switch (t) {
        case TIPO_INTENDENCIA: SetVentana(pantallaFinMision); break;
        case TIPO_FRACASO: SetVentana(pantallaMisionFracasada); break;
        case TIPO_EXITO: SetVentana(pantallaMisionCompleta); break;
        default: SetVentana(nullptr); break;
    }
}

void EstadoFinMision::MuestraPantallaDatos(int32_t t, const char* tx, const int32_t v[9]) {
    for (int i = 0; i < 9; i++) valores[i] = v ? v[i] : 0;
    if (t == TIPO_EXITO && g_SesionJuego)
        g_SesionJuego->RegistraResultado(valores[0], valores[1], valores[2], valores[3], valores[4], valores[5],
                                         valores[6], valores[7], valores[8]);
    MuestraPantalla(t, tx);
}

void EstadoFinMision::SetVentana(V_Ventana* ventana) {
    if (actual) CierraVentana(actual);
    LiberaFondo();
    PantallaResultado* pantalla = nullptr;
    // Finds the screen by comparing addresses with the five owned ones; null or a foreign window
    // leaves pantalla null, which ends with nothing shown.
    for (PantallaResultado* p : std::initializer_list<PantallaResultado*>{
             pantallaFinMision, pantallaMisionFracasada, pantallaMisionCompleta, pantallaPuntos, pantallaColeccionario})
        if (ventana && p == ventana) pantalla = p;
    // Set before opening, so that if opening calls SetVentana again the inner call's screen stands
    // and the test below fails for this one.
    actual = pantalla;
    if (gestor) gestor->SetRaiz(nullptr);
    if (!pantalla) return;
    CentraVentana(pantalla);
    // Opening may have gone on to another screen at once.
    if (gestor && actual == pantalla) gestor->SetRaiz(pantalla);
}

void EstadoFinMision::LoadGrlCursor(const char* fichero, const char* nombre) {
    LiberaFondo();
    libreria = new (std::nothrow) GELibreriaGrafica;
    if (!libreria) return;
    if (libreria->Carga(fichero) != 0) {
        LiberaFondo();
        return;
    }
    libreria->CalculaPaletas(FormatoRGB565);
    fondo = nombre ? libreria->GetBitmap(nombre) : nullptr;
}

// The quartermaster's library of the application manager; without it, the state's own library.
void EstadoFinMision::SetGraficoCursor(const char* nombre) {
    GestorIntendencia* intendencia = g_GestorAplicacion ? g_GestorAplicacion->GetGestorIntendencia() : nullptr;
    if (intendencia && intendencia->IsCargado()) {
        fondo = nombre ? intendencia->GetImagen(nombre) : nullptr;
        return;
    }
    // Loads the library with no image name, then the image is looked up below; later calls reuse
    // the library until LiberaFondo drops it.
    if (!libreria) LoadGrlCursor(kLibreria, nullptr);
    fondo = libreria && nombre ? libreria->GetBitmap(nombre) : nullptr;
}

GEBitmap* EstadoFinMision::GetGrafico(const char* nombre) {
    return libreria && nombre ? libreria->GetBitmap(nombre) : nullptr;
}

void EstadoFinMision::VuelvePantalla() { SetVentana(pantallaColeccionario); }

void EstadoFinMision::OnDialogo(int32_t resultado, EstadisticasMision* estadisticas) {
    if (resultado != 4 || !estadisticas || !pantallaPuntos) return;
    pantallaPuntos->SetDatos(*estadisticas);
    SetVentana(pantallaPuntos);
}

void EstadoFinMision::Desactiva() {
    if (actual) CierraVentana(actual);
    actual = nullptr;
    if (gestor) gestor->SetRaiz(nullptr);
    LiberaFondo();
}

void EstadoFinMision::Update() {
    if (gestor) gestor->Update();
    // The failure screen keeps the network game going behind it.
    if (PartidaRed* p = GetPartidaRed(); p && p->IsTurnosActivos()) p->RunTurno();
}

PartidaRed* EstadoFinMision::GetPartidaRed() {
    // Asks the screen on show first, so even a runner set in partida is ignored for screens that
    // do not display the network state.
    if (!actual || !actual->MuestraEstadoRed()) return nullptr;
    if (partida) return partida;
    return g_GestorAplicacion ? g_GestorAplicacion->GetPartidaRed() : nullptr;
}

void EstadoFinMision::Draw(GEAreaDibujo& area) {
    area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
    if (fondo) {
        int32_t ancho = 0, alto = 0;
        GetModoMenu(ancho, alto);
        // Centres the picture: in a mode 200 pixels wider than kAnchoDisenoMenu x is 100, and at
        // the same width it is 0.
        area.DrawBitmap(ancho / 2 - kAnchoDisenoMenu / 2, alto / 2 - kAltoDisenoMenu / 2, fondo, 0, nullptr,
                        DIBUJO_NORMAL, 32);
    }
    if (gestor) gestor->Draw(area);
    if (PartidaRed* p = GetPartidaRed()) p->DrawEstado(area);
}

void EstadoFinMision::OnInput(const EventoInput& e) {
    if (IsAltEnter(e)) {
        Servicio(g_GestorAplicacion).AlternaPantallaCompleta();
        return;
    }
    PasaAlArbol(e);
}
