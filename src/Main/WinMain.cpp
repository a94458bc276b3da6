// Start-up in its fixed order, the main loop and shut-down in reverse.
#include "Main/WinMain.h"

#include "Desarrollo/ListaDialogos.h"
#include "Desarrollo/TablaTrazas.h"
#include "Juego/AccionesInterfaz/TablasAcciones.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Interfaz/TablasItems.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/SupraInterfaz/LayoutsVisores.h"
#include "Juego/SupraInterfaz/PantallaProgreso.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEPaletasEfectos.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/Instancia.h"
#include "Plataforma/Mensajes.h"
#include "Red/ModoJuegoRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Sonido/DispositivoSonido.h"
#include "Sonido/DispositivosJoystick.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/ListaEventosInput.h"
#include "Sonido/Musica.h"
#include "Sonido/ReproductorInput.h"
#include "utils/ConfigFuentes.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"
#include "utils/MensajePantalla.h"
#include "utils/Opciones.h"
#include "utils/OpcionesLinea.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"
#include "utils/RutasInstalacion.h"
#include "utils/TablaCadenas.h"
#include "utils/Utilidades.h"
#include "utils/VariablesTipadas.h"

#include <cstdio>
#include <string>

bool ResultadoArranque::Paso(int resultado, const char* paso, const char* fichero) {
    if (!Ok()) return false;
    if (resultado != 0) {
        fallo_.codigo = resultado;
        fallo_.paso = paso;
        fallo_.fichero = fichero ? fichero : "";
    }
    return Ok();
}

std::string ResultadoArranque::Mensaje() const {
    if (Ok()) return std::string();
    std::string m = "kstv2: start-up failed at " + fallo_.paso;
    if (!fallo_.fichero.empty()) m += " (" + fallo_.fichero + ")";
    return m;
}

namespace {

const char kNombreCerrojo[] = "CerrojoKestrovan 2";

// Leaves full screen before an error box is shown.
void AlSalirPorError() {
    if (g_GestorAplicacion) g_GestorAplicacion->SetPantallaCompleta(false);
}

// Allocates an application-wide object; a failed allocation fails the step.
template <class T> bool Crea(T*& objeto, ResultadoArranque& r, const char* paso) {
    objeto = CreaObjeto<T>();
    if (!objeto) r.Paso(1, paso);
    return objeto != nullptr;
}

bool ExisteFicheroDatos(const char* nombre) { return g_GestorFicheros->GetAtributos(nombre) != ATRIBUTOS_NO_EXISTE; }

// The screenshot goes to the first free "OUTPUT\CAPTURAS\CP%06d.BMP".
void GuardaCaptura(const GEDatosSuperficie& datos) {
    char nombre[64];
    if (BuscaNombreCaptura("OUTPUT\\CAPTURAS\\", ExisteFicheroDatos, nombre, sizeof nombre) == 0) return;
    GrabaBMP(g_GestorFicheros->GetRutaCompleta(nombre).c_str(), datos.pixels, nullptr, datos.ancho, datos.alto,
             datos.bytesPorPixel * 8, datos.pitch);
}

class Programa {
public:
    int Ejecuta(const char* linea);

private:
    void Arranca(const char* linea);
    void AplicaOpciones();
    void BuclePrincipal();
    void ApagaPrimeraMitad();
    void ApagaSegundaMitad();

    ResultadoArranque r_;
    CerrojoInstancia cerrojo_;
    bool mutexExistia_ = false;
    bool salidaInstancia_ = false;
    bool consolaAbierta_ = false;
    VentanaPrincipal ventana_;
};

void Programa::Arranca(const char* linea) {
    // 1-6: the instance lock, the exit hook, the static tables and the timing base with its pools.
    PlataformaInicia();
    mutexExistia_ = cerrojo_.Crea(kNombreCerrojo);
    SetCallbackSalida(AlSalirPorError);
    InitLayoutsVisores();
    InitCategoriasAnimacion();
    InitMapaIdsAnimacion();
    r_.Paso(InitBase(), "memory pools");

    // 7-13: structured-text reader, class registries, notice line, install paths, command line.
    if (Crea(g_ParserMsb, r_, "structured-text reader") && r_.Ok())
        r_.Paso(g_ParserMsb->Init(), "structured-text reader");
    InitRegistrosClases();
    if (Crea(g_MensajePantalla, r_, "notice line") && r_.Ok()) r_.Paso(g_MensajePantalla->Init(), "notice line");
    if (Crea(g_RutasInstalacion, r_, "install paths") && r_.Ok()) r_.Paso(g_RutasInstalacion->Load(), "install paths");
    if (Crea(g_OpcionesLinea, r_, "command line") && r_.Ok()) r_.Paso(g_OpcionesLinea->Parse(linea), "command line");
    if (r_.Ok() && !g_OpcionesLinea->Existe("NOCONSOLE")) consolaAbierta_ = AbreConsola() == 0;
    if (Crea(g_ListaDialogos, r_, "developer dialogs")) r_.Paso(g_ListaDialogos->GetEstado(), "developer dialogs");

    // 14-15: files, archives, string table and typed variables.
    const char* dirIns = g_RutasInstalacion ? g_RutasInstalacion->GetDirInstalacion() : "";
    if (Crea(g_GestorFicheros, r_, "file manager") && r_.Ok())
        r_.Paso(g_GestorFicheros->SetDirectorio(dirIns), "file manager", dirIns);
    if (r_.Ok()) {
        std::string pck = std::string(dirIns) + "DATA.PCK";
        g_GestorFicheros->AddPck(pck.c_str());
        if (Crea(g_TablaCadenas, r_, "string table") && r_.Ok())
            r_.Paso(g_TablaCadenas->Load("DATA\\STR\\", "GLOBAL.STR") != 0, "string table", "DATA\\STR\\GLOBAL.STR");
        if (r_.Ok()) {
            std::string pck2 = std::string(dirIns) + "DATA2.PCK";
            if (FicheroDisco* f = GestorFicheros::OpenDisco(pck2.c_str(), 0))
                CloseFichero(f);
            else
                pck2 = std::string(g_RutasInstalacion->GetDirCd()) + "DATA2.PCK";
            g_GestorFicheros->AddPck(pck2.c_str());
            r_.Paso(LoadVariables("DATA\\VAR.DAT"), "typed variables", "DATA\\VAR.DAT");
        }
    }

    // 16-17: options and font configuration.
    if (Crea(g_Opciones, r_, "options") && r_.Ok()) r_.Paso(g_Opciones->Init() != 0, "options", "OUTPUT\\KSTV2.CFG");
    if (Crea(g_ConfigFuentes, r_, "font configuration") && r_.Ok())
        r_.Paso(g_ConfigFuentes->Load() != 0, "font configuration", "DATA\\FONTS\\FONT.CFG");

    // 18: single instance.
    if (r_.Ok() && mutexExistia_ && !g_Opciones->GetEspecial()) {
        cerrojo_.AvisaPrimera();
        salidaInstancia_ = true;
        return;
    }

    // 19-20: global parameters, progress screen, the main window's mode.
    if (Crea(g_ParametrosGlobales, r_, "global parameters") && r_.Ok())
        r_.Paso(g_ParametrosGlobales->Reload("PARGLOBAL.DAT"), "global parameters", "DATA\\PARGLOBAL.DAT");
    if (r_.Ok() && Crea(g_PantallaProgreso, r_, "progress screen"))
        r_.Paso(g_PantallaProgreso->Init(), "progress screen");
    GEModoVideo modo;
    if (g_Opciones) {
        modo.ancho = g_Opciones->GetAnchoPantalla();
        modo.alto = g_Opciones->GetAltoPantalla();
    }
    modo.bits = 16;

    // 21-22: input objects and the main window.
    Crea(g_GestorEventosInput, r_, "input events");
    Crea(g_ListaEventosInput, r_, "input events");
    Crea(g_GrabadorInput, r_, "input recorder");
    Crea(g_ReproductorInput, r_, "input player");
    if (g_GestorEventosInput) g_GestorEventosInput->Init();
    if (!r_.Ok()) return;
    if (!r_.Paso(ventana_.Crea(modo, g_GestorEventosInput) != 0, "main window")) return;

    // 23-27: network session, input devices, sound device.
    Crea(g_SesionRed, r_, "network session");
    if (r_.Ok() && Crea(g_GestorDirectInput, r_, "joystick input"))
        r_.Paso(g_GestorDirectInput->Init(), "joystick input");
    if (r_.Ok() && Crea(g_GestorRaton, r_, "mouse")) r_.Paso(g_GestorRaton->Init(), "mouse");
    if (r_.Ok()) {
        bool consola = g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "INTERFAZ_CONSOLAS", 0) != 0;
        g_DispositivoJoystick = consola ? static_cast<DispositivoJoystick*>(CreaObjeto<DispositivoJoystickGamepad>())
                                        : static_cast<DispositivoJoystick*>(CreaObjeto<DispositivoJoystickPC>());
        if (!g_DispositivoJoystick)
            r_.Paso(1, "joystick");
        else
            g_DispositivoJoystick->Init();
    }
    if (r_.Ok() && Crea(g_DispositivoSonido, r_, "sound device")) {
        // No sound is not a failure: the game runs silent.
        if (g_DispositivoSonido->Init(22050, 16, 2) == 0 && !g_Opciones->GetEspecial())
            g_DispositivoSonido->SetVolumen(g_Opciones->GetVolGeneral());
    }

    // 28: effect palettes.
    if (r_.Ok()) {
        char fx[50];
        if (!(g_OpcionesLinea->GetValorUnico("FXFile", fx, sizeof fx) && CargaPaletasEfectos(fx) == 0))
            CargaPaletasEfectos("DATA\\FX\\FX.GRL");
    }

    // 29: sound data, static and stream sounds, music: all four or none.
    if (r_.Ok()) {
        g_GestorDatosSonido = CreaObjeto<GestorDatosSonido>();
        g_GestorSonidosStatic = CreaObjeto<GestorSonidosStatic>();
        g_GestorSonidosStream = CreaObjeto<GestorSonidosStream>();
        g_Musica = CreaObjeto<Musica>();
        bool ok = g_GestorDatosSonido && g_GestorSonidosStatic && g_GestorSonidosStream && g_Musica &&
                  g_GestorDatosSonido->Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\") == 0 &&
                  g_GestorSonidosStatic->Init(g_DispositivoSonido, g_GestorDatosSonido, 16) == 0 &&
                  g_GestorSonidosStream->Init(g_DispositivoSonido, g_GestorDatosSonido, 8) == 0 &&
                  g_Musica->Init() == 0;
        if (!ok) {
            if (g_GestorSonidosStream) g_GestorSonidosStream->Libera();
            if (g_GestorSonidosStatic) g_GestorSonidosStatic->Libera();
            if (g_GestorDatosSonido) g_GestorDatosSonido->Libera();
            if (g_Musica) g_Musica->Free();
            DestruyeObjeto(g_GestorSonidosStream);
            DestruyeObjeto(g_GestorSonidosStatic);
            DestruyeObjeto(g_GestorDatosSonido);
            DestruyeObjeto(g_Musica);
            r_.Paso(1, "sound managers", "DATA\\SONIDOS\\SONIDOS.LIS");
        }
    }

    // 30-33: application manager, network mode, profiles, game session.
    if (Crea(g_GestorAplicacion, r_, "application manager") && r_.Ok()) {
        int e = g_GestorAplicacion->Init();
        r_.Paso(e != 0, "application manager", g_GestorAplicacion->GetFicheroFallido());
    }
    if (Crea(g_ModoJuegoRed, r_, "network mode") && r_.Ok()) r_.Paso(g_ModoJuegoRed->Init(), "network mode");
    if (Crea(g_Perfiles, r_, "profiles") && r_.Ok())
        r_.Paso(g_Perfiles->Load() != 0, "profiles", "OUTPUT\\PERFILES.DAT");
    if (Crea(g_SesionJuego, r_, "game session") && r_.Ok()) {
        r_.Paso(g_SesionJuego->Init() != 0, "game session");
        r_.Paso(g_GestorAplicacion->partidaRed.StartDesdeOpciones(), "network start");
    }

    // 34: extra mission list, interface-action, group-order and item tables.
    if (r_.Ok()) {
        char em[256];
        if (g_OpcionesLinea->GetValorUnico("Em", em, sizeof em)) {
            if (ListaMisiones* lista = g_GestorAplicacion->GetListaMisiones()) lista->LoadFichero(em);
        }
        r_.Paso(InitAccionesInterfaz() != 0, "interface actions");
        r_.Paso(InitOrdenesGrupo(), "group orders");
        r_.Paso(InitTablaItemsS() != 0, "item tables");
        r_.Paso(InitTablaItemsM(), "item tables");
    }
}

void Programa::AplicaOpciones() {
    char valor[260];
    if (g_OpcionesLinea->GetValorUnico("Warp", valor, 256)) {
        g_SesionJuego->idPerfil = 0;
        g_SesionJuego->SetMision(valor, valor);
        g_SesionJuego->LanzaMision(false);
    }
    if (g_OpcionesLinea->GetValorUnico("Rolling", valor, sizeof valor)) {
        std::string fichero = std::string("\\KSTV2\\OUTPUT\\") + valor;
        g_SesionJuego->LanzaRolling(fichero.c_str(), "\\KSTV2\\OUTPUT\\CAPTURAS\\", 0, 0, 0, 1, 1);
    }
    if (g_OpcionesLinea->Existe("NoDraw")) g_GestorAplicacion->dibujar = false;
    if (g_OpcionesLinea->Existe("NoLimitedFps")) g_GestorAplicacion->limitarFps = false;
    if (g_OpcionesLinea->Existe("PruebasTef")) g_GestorAplicacion->PideEstadoPruebas();
    if (g_OpcionesLinea->Existe("PruebasDunrave")) g_GestorAplicacion->PideMenuInicial();
    if (g_OpcionesLinea->Existe("PruebasMarlix")) g_GestorAplicacion->pruebasFlip = true;
}

void Programa::BuclePrincipal() {
    bool fin = false;
    while (!fin) {
        // 1: messages, developer dialogs first; WM_QUIT ends the loop after this frame.
        MensajeVentana m;
        while (PlataformaSacaMensaje(m)) {
            if (g_ListaDialogos->FiltraMensaje(m)) continue;
            if (m.mensaje == WM_QUIT) {
                fin = true;
                break;
            }
            PlataformaDespachaMensaje(m);
        }
        if (cerrojo_.AtiendeAvisos()) ventana_.TraeAlFrente();

        // 2: input and the update.
        if (!g_GestorAplicacion->pruebasFlip) {
            ventana_.ActualizaCursor();
            g_DispositivoJoystick->Update();
            g_GestorRaton->Update();
            g_GestorEventosInput->UpdateTeclas();
            g_GestorAplicacion->Update();
            g_ListaDialogos->Update();
        }

        // 3: draw and present when the device has a mode; otherwise the frame still keeps time.
        if (ventana_.HayModoActual()) {
            GEDispositivoVideo& video = ventana_.GetDispositivo();
            GEAreaDibujo area;
            if (area.Init(video.GetTrasera()) != 0) {
                r_.Paso(1, "drawing area");
                fin = true;
            }
            GEDatosSuperficie* bloqueo = nullptr;
            video.LockBackBuffer(bloqueo);
            if (!g_GestorAplicacion->pruebasFlip) g_GestorAplicacion->Draw(area);
            if (TomaCapturaPedida() && bloqueo) GuardaCaptura(*bloqueo);
            video.UnlockBackBuffer(bloqueo);
            // Nothing is shown while the calibration mission runs unseen.
            if (!g_GestorAplicacion->IsPresentSuprimido()) video.Flip(0);
            UpdateStreams();
            g_GestorSonidosStatic->Update();
        } else {
            g_GestorAplicacion->FinFrameSinDibujo();
        }

        // 4: a quit request becomes WM_QUIT.
        if (IsSalirPedido()) PlataformaPostQuit(0);
    }
}

void Programa::ApagaPrimeraMitad() {
    if (g_ModoJuegoRed) g_ModoJuegoRed->Clear();
    DestruyeObjeto(g_ModoJuegoRed);
    if (g_Perfiles) g_Perfiles->Free();
    DestruyeObjeto(g_Perfiles);
    if (g_SesionJuego) g_SesionJuego->Free();
    DestruyeObjeto(g_SesionJuego);
    if (g_GestorAplicacion) g_GestorAplicacion->Destruye();
    DestruyeObjeto(g_GestorAplicacion);
    DestruyeObjeto(g_GestorEventosInput);
    if (g_Opciones && g_Opciones->IsIniciado() && g_Opciones->IsModificado()) g_Opciones->Save();
    DestruyeObjeto(g_ListaEventosInput);
    if (g_GrabadorInput) g_GrabadorInput->FinFrame();
    DestruyeObjeto(g_GrabadorInput);
    if (g_ReproductorInput) g_ReproductorInput->Cierra();
    DestruyeObjeto(g_ReproductorInput);
    if (g_PantallaProgreso) g_PantallaProgreso->Free();
    DestruyeObjeto(g_PantallaProgreso);
    FreeAccionesInterfaz();
    FreeOrdenesGrupo();
    if (g_TablaCadenas) g_TablaCadenas->Clear();
    if (g_GestorSonidosStream) g_GestorSonidosStream->Libera();
    DestruyeObjeto(g_GestorSonidosStream);
    if (g_GestorSonidosStatic) g_GestorSonidosStatic->Libera();
    DestruyeObjeto(g_GestorSonidosStatic);
    if (g_GestorDatosSonido) g_GestorDatosSonido->Libera();
    DestruyeObjeto(g_GestorDatosSonido);
    if (g_Musica) g_Musica->Free();
    DestruyeObjeto(g_Musica);
    DestruyeObjeto(g_DispositivoSonido);
    DestruyeObjeto(g_DispositivoJoystick);
    if (g_GestorRaton) g_GestorRaton->Nada();
    DestruyeObjeto(g_GestorRaton);
    if (g_GestorDirectInput) g_GestorDirectInput->Libera();
    DestruyeObjeto(g_GestorDirectInput);
    if (g_SesionRed) g_SesionRed->Free();
    DestruyeObjeto(g_SesionRed);
    g_PaletasEfectos.Libera();
    if (g_ParametrosGlobales) g_ParametrosGlobales->Free();
    DestruyeObjeto(g_ParametrosGlobales);
    LiberaTablaTrazas();
    ventana_.Destruye();
    cerrojo_.Suelta();
}

void Programa::ApagaSegundaMitad() {
    DestruyeObjeto(g_Opciones);
    DestruyeObjeto(g_ConfigFuentes);
    FreeVariables();
    DestruyeObjeto(g_TablaCadenas);
    if (g_GestorFicheros) g_GestorFicheros->Clear();
    DestruyeObjeto(g_GestorFicheros);
    if (g_ListaDialogos) g_ListaDialogos->DestroyAll();
    DestruyeObjeto(g_ListaDialogos);
    if (g_OpcionesLinea) g_OpcionesLinea->Free();
    DestruyeObjeto(g_OpcionesLinea);
    DestruyeObjeto(g_RutasInstalacion);
    DestruyeObjeto(g_MensajePantalla);
    if (consolaAbierta_) CierraConsola();
    if (g_ParserMsb) g_ParserMsb->Free();
    DestruyeObjeto(g_ParserMsb);
    FreeBase();
    SetCallbackSalida(nullptr);
    PlataformaTermina();
}

int Programa::Ejecuta(const char* linea) {
    Arranca(linea ? linea : "");
    if (!salidaInstancia_) {
        if (r_.Ok()) {
            AplicaOpciones();
            BuclePrincipal();
        }
        ApagaPrimeraMitad();
    }
    ApagaSegundaMitad();
    if (!r_.Ok()) {
        std::fprintf(stderr, "%s\n", r_.Mensaje().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int WinMain(const char* lineaComandos) {
    Programa programa;
    return programa.Ejecuta(lineaComandos);
}
