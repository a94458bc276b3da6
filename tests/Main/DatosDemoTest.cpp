// The demo mission asks for nothing its data lacks: every data file, structured-text key read with
// a default, string and global parameter the program asks for while it loads and runs the mission
// is there.
#include "comun/DemoEnProceso.h"
#include "comun/LienzoPrueba.h"
#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/EfectoFlash.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Main/WinMain.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/Interfaz/ControlesTerminal.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanaTerminal.h"
#include "Pantalla/Interfaz/VentanasTerminal.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Plataforma/Reloj.h"
#include "Plataforma/Rutas.h"
#include "comun/Proceso.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/RegistroLecturas.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Lists what the program asks for and what of it the data never gave. A structured-text key counts
// as given when any record of the demo holds it; one it lacks is told with the last file opened
// before it was asked for, which is the file it was read from or close to it.
class Lecturas : public RegistroLecturas {
public:
    Lecturas() { anterior_ = SetRegistroLecturas(this); }
    ~Lecturas() override { SetRegistroLecturas(anterior_); }

    void Lectura(TipoLectura tipo, const char* nombre, bool hallada) override {
        if (tipo == LECTURA_FICHERO) ultimoFichero_ = nombre;
        pedidas_[tipo].insert(nombre);
        if (hallada)
            halladas_[tipo].insert(nombre);
        else if (!faltan_[tipo].count(nombre))
            faltan_[tipo][nombre] = ultimoFichero_;
    }

    // Keys whose absence is their meaning, which no value in the data can say.
    static bool Opcional(int tipo, const std::string& nombre) {
        // A viewer's angle left out keeps the camera's own.
        return tipo == LECTURA_CLAVE && nombre == "ANGULO";
    }

    // What was asked for and never found, one line each.
    std::vector<std::string> Faltan() const {
        static const char* const kTipos[] = {"file", "key", "string", "global parameter"};
        std::vector<std::string> r;
        for (const auto& [tipo, nombres] : faltan_)
            for (const auto& [nombre, fichero] : nombres) {
                if (halladas_.count(tipo) && halladas_.at(tipo).count(nombre)) continue;
                // The player's own files (and the options in them) are made on the first run.
                if (fichero.rfind("OUTPUT\\", 0) == 0 || nombre.rfind("OUTPUT\\", 0) == 0) continue;
                if (Opcional(tipo, nombre)) continue;
                std::string linea = std::string(kTipos[tipo]) + " " + nombre;
                if (tipo == LECTURA_CLAVE) linea += " (after " + fichero + ")";
                r.push_back(linea);
            }
        return r;
    }

    std::map<int, std::set<std::string>> pedidas_, halladas_;

private:
    std::map<int, std::map<std::string, std::string>> faltan_;
    RegistroLecturas* anterior_ = nullptr;
    std::string ultimoFichero_;
};

class DatosDemo : public DemoEnProceso {};

TEST_F(DatosDemo, LaMisionDemoNoPideNadaQueFalte) {
    Lecturas lecturas;
    {
        Aplicacion app;
        // The save at the end reads what only saving reads.
        const std::string linea = "-Warp PUERTO -Ticks 10 -GrabaPartida " + (dir_ / "fin.sav");
        ASSERT_TRUE(app.Arranca(linea.c_str()));
        // The run ends by itself after its ticks.
        for (int k = 0; k < 100 && app.EjecutaFrames(100); k++) {
        }
        EXPECT_EQ(app.Apaga(), 0);
    }
    // It did ask: start-up, the mission and its sounds were read.
    EXPECT_TRUE(lecturas.pedidas_[LECTURA_FICHERO].count("DATA\\VAR.DAT"));
    EXPECT_TRUE(lecturas.pedidas_[LECTURA_FICHERO].count("DATA\\MISIONES\\PUERTO\\PUERTO.MIS"));
    EXPECT_FALSE(lecturas.pedidas_[LECTURA_CLAVE].empty());
    EXPECT_FALSE(lecturas.pedidas_[LECTURA_CADENA].empty());
    EXPECT_FALSE(lecturas.pedidas_[LECTURA_PARAMETRO].empty());
    for (const std::string& f : lecturas.Faltan()) ADD_FAILURE() << "the demo lacks the " << f;
}

// A highlighted character's outline reads its global parameter: the demo has it too.
TEST_F(DatosDemo, ElDestelloDeUnPersonajeNoPideNadaQueFalte) {
    Lecturas lecturas;
    {
        Aplicacion app;
        ASSERT_TRUE(app.Arranca("-Warp PUERTO -Ticks 10"));
        ASSERT_TRUE(app.EjecutaFrames(1));
        ASSERT_NE(g_Mundo, nullptr);
        Bicho* comando = g_Mundo->FindBicho("COMANDO");
        ASSERT_NE(comando, nullptr);
        ASSERT_NE(comando->animador, nullptr);
        comando->animador->SetEfecto(EfectoFlash::DESTELLO, 0);
        ASSERT_TRUE(app.EjecutaFrames(1));
        EXPECT_EQ(app.Apaga(), 0);
    }
    EXPECT_TRUE(lecturas.pedidas_[LECTURA_PARAMETRO].count("SILUETAS_CON_ALIAS"));
    for (const std::string& f : lecturas.Faltan()) ADD_FAILURE() << "the demo lacks the " << f;
}

// Every notice the program formats from the global table finds its entry in the demo's table, and
// the entry is used: it holds the "%s" the code passes. A key mistyped in the code or the builder
// would leave the player the built-in text without anyone noticing.
TEST_F(DatosDemo, CadaAvisoTieneSuTextoEnLaTablaGlobal) {
    TablaCadenas tabla;
    const std::string texto = LeeFichero(dir_ / "DATA/STR/GLOBAL.STR");
    tabla.LoadTexto(texto.data(), texto.size());
    const std::regex llamada(R"re(FormatoAviso\(\s*"([^"]*)"\s*,\s*"((?:[^"\\]|\\.)*)")re");
    std::map<std::string, std::string> avisos;
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(KSTV_DIR_TESTS) + "/../src")) {
        if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
        const std::string fuente = LeeFichero(e.path().string());
        for (std::sregex_iterator m(fuente.begin(), fuente.end(), llamada), fin; m != fin; ++m)
            avisos[(*m)[1].str() + " (" + e.path().filename().string() + ")"] = (*m)[2].str();
    }
    EXPECT_GE(avisos.size(), 16u);
    for (const auto& [donde, porDefecto] : avisos) {
        SCOPED_TRACE(donde);
        const std::string clave = donde.substr(0, donde.find(' '));
        ASSERT_EQ(clave.size(), 4u);
        uint32_t falta = 0;
        const std::string entrada = tabla.GetCadenaNombre(clave.c_str(), &falta);
        EXPECT_EQ(falta, 0u);
        EXPECT_EQ(CuentaTextosFormato(entrada.c_str()), CuentaTextosFormato(porDefecto.c_str())) << entrada;
    }
}

// The squad member walks with the human animator over the human representation and its walk set.
TEST_F(DatosDemo, ElComandoLlevaElAnimadorHumano) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp PUERTO -Ticks 10"));
    ASSERT_TRUE(app.EjecutaFrames(1));
    ASSERT_NE(g_Mundo, nullptr);
    const Bicho* comando = g_Mundo->FindBicho("COMANDO");
    ASSERT_NE(comando, nullptr);
    const auto* animador = dynamic_cast<const AnimadorHumano*>(comando->animador);
    ASSERT_NE(animador, nullptr);
    ASSERT_NE(animador->GetRepresentacion(), nullptr);
    for (const char* nombre :
         {"ANDAR", "CORRER", "ARRASTRARSE", "EN_TIERRA_A_DE_PIE", "COMIENZA_ANDAR_GIRO_180_IZQ", "CORRER_GIRO_DRH",
          "ENCOGER_HOMBROS", "ENCOGER_HOMBROS_ARROD", "ENCOGER_HOMBROS_TUMB", "GOLPEAR", "GOLPEAR_2", "GOLPEAR_PATADA",
          "LANZA_GRANADA", "LANZA_GRANADA_EN_TIERRA", "BUSCAR"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(animador->HasAnimacion(FindIdAnimacion(nombre)));
    }
    // A soldier's blow lands at GOLPEAR's first mark.
    EXPECT_EQ(animador->FindPuntoAnimacion(FindIdAnimacion("GOLPEAR"), nullptr), 6);
    EXPECT_EQ(app.Apaga(), 0);
}

// The squad's dog walks with the human animator over a figure of its own: a dog's set, without the
// human figure's climbing, weapons or crawling, its turns and swimming as long as the human ones.
TEST_F(DatosDemo, ElPerroDeLaEscuadraLlevaSuPropiaFigura) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp ENTRENO -Ticks 10"));
    ASSERT_TRUE(app.EjecutaFrames(1));
    ASSERT_NE(g_Mundo, nullptr);
    const Bicho* perro = g_Mundo->FindBicho("VAZIRI");
    const Bicho* comando = g_Mundo->FindBicho("COMANDO");
    ASSERT_NE(perro, nullptr);
    ASSERT_NE(comando, nullptr);
    const auto* animador = dynamic_cast<const AnimadorHumano*>(perro->animador);
    const auto* humano = dynamic_cast<const AnimadorHumano*>(comando->animador);
    ASSERT_NE(animador, nullptr);
    ASSERT_NE(humano, nullptr);
    ASSERT_NE(animador->GetRepresentacion(), humano->GetRepresentacion());
    for (const char* nombre : {"QUIETO_DE_PIE", "ANDAR", "CORRER", "QUIETO_GIRO_90_DRH", "NADAR_LENTO", "QUIETO_NADAR",
                               "MUERTO", "DE_PIE_A_SENTADO", "SENTADO", "SENTADO_A_DE_PIE", "LADRAR_SENTADO"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(animador->HasAnimacion(FindIdAnimacion(nombre)));
    }
    for (const char* nombre : {"SUBIR_ESCALA", "ARRASTRARSE", "DISPARAR_PISTOLA", "CUCHILLO_CUELLO", "BUCEAR"}) {
        SCOPED_TRACE(nombre);
        EXPECT_FALSE(animador->HasAnimacion(FindIdAnimacion(nombre)));
    }
    for (const char* nombre : {"ANDAR", "QUIETO_GIRO_180_IZQ", "NADAR", "MUERTO"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(perro->GetFramesAnimacion(FindIdAnimacion(nombre)),
                  comando->GetFramesAnimacion(FindIdAnimacion(nombre)));
    }
    EXPECT_EQ(app.Apaga(), 0);
}

// In every mission folder (the campaign's and the copies on their maps) each allied character that
// has a figure of its own wears it, not the enemy's human one.
TEST_F(DatosDemo, CadaAliadoVisteSuFiguraEnTodasLasMisiones) {
    const std::filesystem::path misiones = dir_ / "DATA/MISIONES";
    std::map<std::string, int> vestidos;
    for (const auto& carpeta : std::filesystem::directory_iterator(misiones)) {
        const std::string mision = carpeta.path().filename().string();
        const std::string texto = LeeFichero(carpeta.path() / (mision + ".MIS"));
        const std::string inicio = "\n  [ .TOKEN ";
        for (size_t i = texto.find(inicio); i != std::string::npos; i = texto.find(inicio, i + 1)) {
            // The record to its closing bracket, with the things it carries.
            size_t fin = i + 3;
            for (int nivel = 0, comillas = 0; fin < texto.size(); ++fin) {
                if (texto[fin] == '"') comillas ^= 1;
                if (comillas) continue;
                if (texto[fin] == '[') ++nivel;
                if (texto[fin] == ']' && --nivel == 0) break;
            }
            const std::string registro = texto.substr(i, fin - i);
            const size_t a = inicio.size();
            const std::string token = registro.substr(a, registro.find(' ', a) - a);
            const size_t animador = registro.rfind(".ANIMADOR ");
            if (registro.find(".BANDO ALIADO") > registro.find('\n', 1) || animador == std::string::npos ||
                registro.compare(animador, 26, ".ANIMADOR ( AnimadorHumano") != 0 ||
                !std::filesystem::exists(dir_ / ("DATA/ANIMS/" + token + ".ANI")))
                continue;
            EXPECT_EQ(registro.compare(animador + 29, token.size() + 11, ".ANIM " + token + ".ANI "), 0)
                << mision << " " << token;
            ++vestidos[mision];
        }
    }
    // The training ground's copies field the squad and its dog, the harbour COMANDO (and ESPIA in
    // PUERTO).
    for (const auto& [mision, cuantos] :
         std::map<std::string, int>{{"ENTRENO", 10}, {"TIRO", 10}, {"POLVORIN", 10}, {"PUERTO", 2}, {"MUELLE", 1}})
        EXPECT_EQ(vestidos[mision], cuantos) << mision;
}

// The items panel is built with the mission: page 0 shown, its fixed elements, the selected face
// and the face of the squad member in the face row. The mini map shows in map mode, the selected
// face while a squad member is selected.
TEST_F(DatosDemo, ElPanelDeItemsMuestraLaPaginaGlobalYLasCaras) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp PUERTO -Ticks 10"));
    ASSERT_TRUE(app.EjecutaFrames(1));
    ASSERT_NE(g_SupraInterfaz, nullptr);
    GestorInterfaz* gi = g_SupraInterfaz->gestorInterfaz.get();
    ASSERT_NE(gi, nullptr);
    const Terminal* t = gi->GetTerminal();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsPaginaActiva(0));
    // Once the interface sends its records (wait for the first tick that does) they hide.
    for (const char* n : {"LIBRETA", "CARASELECCIONADA"}) {
        SCOPED_TRACE(n);
        const ControlTerminal* c = t->FindControl(0, GetIdElemento(n));
        ASSERT_NE(c, nullptr);
        for (int k = 0; k < 1000 && c->mostrado; k++) ASSERT_TRUE(app.EjecutaFrames(1));
        EXPECT_FALSE(c->mostrado);
    }
    gi->OnElemento(0, GetIdElemento("MAPA"));
    ASSERT_EQ(gi->GetModo(), 2);
    auto* panel = dynamic_cast<SubInterfaz*>(gi->FindElementoPorNombre("COMANDO"));
    ASSERT_NE(panel, nullptr);
    gi->SeleccionaPanel(panel, false, true);
    gi->OnElemento(0, GetIdElemento("MAPA"));
    ASSERT_EQ(gi->GetModo(), 2);
    const ControlTerminal* libreta = t->FindControl(0, GetIdElemento("LIBRETA"));
    for (int k = 0; k < 1000 && !libreta->mostrado; k++) ASSERT_TRUE(app.EjecutaFrames(1));
    for (const char* n : {"LIBRETA", "OJO", "MAPA", "CARASELECCIONADA", "CARACOMANDO"}) {
        SCOPED_TRACE(n);
        const ControlTerminal* c = t->FindControl(0, GetIdElemento(n));
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->mostrado) << int(c->disponible) << int(c->activo);
    }
    const ControlTerminal* cara = t->FindControl(0, GetIdElemento("CARACOMANDO"));
    EXPECT_EQ(cara->contenedor, t->FindControl(0, GetIdElemento("GESTORCARAS")));
    // The shown controls' windows hang from the game screen's root; the collection button sits in
    // its bottom right corner and the static pictures found their library.
    V_Ventana* raiz = g_SupraInterfaz->GetGestorVentanas()->GetRaiz();
    ASSERT_NE(raiz, nullptr);
    for (const char* n :
         {"LIBRETA", "OJO", "MAPA", "CARASELECCIONADA", "CARACOMANDO", "COLECCIONARIO", "FONDO_COLECCIONARIO"}) {
        SCOPED_TRACE(n);
        const ControlTerminal* c = t->FindControl(0, GetIdElemento(n));
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->ventana, nullptr);
        EXPECT_EQ(c->ventana->padre, raiz);
    }
    const VentanaTerminal* coleccion = t->FindControl(0, GetIdElemento("COLECCIONARIO"))->ventana.get();
    EXPECT_EQ(coleccion->rect.x + coleccion->rect.ancho, raiz->rect.ancho);
    EXPECT_EQ(coleccion->rect.y + coleccion->rect.alto, raiz->rect.alto);
    EXPECT_EQ(app.Apaga(), 0);
}

// With the squad member selected his backpack page shows its items, batch buttons and
// background, and the selected face plays his resting face.
TEST_F(DatosDemo, ConElComandoElegidoSuPaginaYSuCaraSeleccionadaSeMuestran) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp PUERTO -Ticks 200"));
    ASSERT_TRUE(app.EjecutaFrames(1));
    ASSERT_NE(g_SupraInterfaz, nullptr);
    GestorInterfaz* gi = g_SupraInterfaz->gestorInterfaz.get();
    ASSERT_NE(gi, nullptr);
    auto* panel = dynamic_cast<SubInterfaz*>(gi->FindElementoPorNombre("COMANDO"));
    ASSERT_NE(panel, nullptr);
    if (gi->GetPanelActivo() != panel) gi->SeleccionaPanel(panel, false, true);
    const Terminal* t = gi->GetTerminal();
    ASSERT_NE(t, nullptr);
    const auto* control = dynamic_cast<const ControlCaraSeleccionada*>(t->FindControl(0, 124));
    ASSERT_NE(control, nullptr);
    const auto* ventana = dynamic_cast<const VentanaCaraSeleccionada*>(control->ventana.get());
    ASSERT_NE(ventana, nullptr);
    // The face is asked for as the interface ticks: wait, past the initial briefing, for the first
    // tick that asks.
    for (int k = 0; k < 1000 && !ventana->animacion.GetActual(); k++) ASSERT_TRUE(app.EjecutaFrames(1));
    ASSERT_NE(ventana->animacion.GetActual(), nullptr);
    EXPECT_EQ(ventana->animacion.GetActual()->id, GetClaveSecuenciaCara(1, 1));
    EXPECT_TRUE(control->mostrado);
    // The page of the panel: shown, its windows under the game screen's root.
    const int32_t pagina = int32_t(panel->indice);
    EXPECT_TRUE(t->IsPaginaActiva(pagina));
    V_Ventana* raiz = g_SupraInterfaz->GetGestorVentanas()->GetRaiz();
    // The pistol's button is there, unavailable while he carries none.
    EXPECT_NE(t->FindControl(pagina, GetIdElemento("PISTOLA")), nullptr);
    for (const char* n : {"MOCHILA", "AGACHARSE", "RECBATCH", "TRIBARRAS"}) {
        SCOPED_TRACE(n);
        const ControlTerminal* c = t->FindControl(pagina, GetIdElemento(n));
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->ventana, nullptr);
        EXPECT_EQ(c->ventana->padre, raiz);
        if (std::string(n) != "TRIBARRAS") {
            EXPECT_TRUE(c->mostrado) << int(c->disponible) << int(c->activo);
        }
    }
    gi->DesactivaPanel();
    EXPECT_FALSE(t->IsPaginaActiva(pagina));
    EXPECT_FALSE(t->FindControl(pagina, GetIdElemento("MOCHILA"))->mostrado);
    EXPECT_EQ(app.Apaga(), 0);
}

// The harbour's countdown: a minute and a half, shown in the items panel once the first briefing's
// end event starts it and hidden again when the way out is reached.
TEST_F(DatosDemo, ElContadorDelPuertoEmpiezaAlAcabarElBriefing) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp PUERTO -Ticks 400"));
    ASSERT_TRUE(app.EjecutaFrames(1));
    ASSERT_NE(g_SupraInterfaz, nullptr);
    GestorInterfaz* gi = g_SupraInterfaz->gestorInterfaz.get();
    ASSERT_NE(gi, nullptr);
    ASSERT_EQ(gi->adicionales.size(), 1u);
    const ElementoSupra& e = gi->adicionales[0];
    EXPECT_EQ(e.idElemento, GetIdElemento("CONTADOR"));
    EXPECT_EQ(e.minutos, 1);
    EXPECT_EQ(e.segundos, 30);
    EXPECT_EQ(e.hayMinutos, 1);
    const ControlTerminal* c = gi->GetTerminal()->FindControl(0, GetIdElemento("CONTADOR"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->disponible, 0);
    ASSERT_NE(g_Mundo, nullptr);
    ASSERT_NE(g_Mundo->mision, nullptr);
    g_Mundo->mision->LanzaEvento(int32_t(CodigoEventoElemento("BRFN")));
    EXPECT_EQ(e.mostrado, 1);
    int32_t m = 0, s = 0, d = 0;
    ASSERT_TRUE(g_SupraInterfaz->GetCuentaAtras(m, s, d));
    EXPECT_EQ(m, 1);
    // The interface sends its records as the screen ticks: wait, past the initial briefing, for the
    // first one that counts.
    for (int k = 0; k < 1000 && !c->disponible; k++) ASSERT_TRUE(app.EjecutaFrames(1));
    EXPECT_EQ(c->disponible, 1);
    g_Mundo->mision->LanzaEvento(int32_t(CodigoEventoElemento("SALE")));
    EXPECT_EQ(e.mostrado, 0);
    for (int k = 0; k < 300 && c->disponible; k++) ASSERT_TRUE(app.EjecutaFrames(1));
    EXPECT_EQ(c->disponible, 0);
    EXPECT_FALSE(g_SupraInterfaz->GetCuentaAtras(m, s, d));
    EXPECT_EQ(app.Apaga(), 0);
}

// The squad member's face window in the items panel plays his head's resting face over its mini
// life bar: drawn alone on a blank canvas it covers pixels beyond the bar.
TEST_F(DatosDemo, LaVentanaDeCaraDelPanelDibujaLaCaraQuietaDelComando) {
    Aplicacion app;
    // Every frame drawn, as with a player.
    ASSERT_TRUE(app.Arranca("-Warp PUERTO -Ticks 200 -DibujaCadaFrame"));
    VentanaCara* v = nullptr;
    // The face is asked for as the panel draws: wait for the first frame that shows it.
    for (int k = 0; k < 1000 && !(v && v->animacion.GetImagen()); k++) {
        ASSERT_TRUE(app.EjecutaFrames(1));
        ASSERT_NE(g_SupraInterfaz, nullptr);
        const Terminal* t = g_SupraInterfaz->gestorInterfaz ? g_SupraInterfaz->gestorInterfaz->GetTerminal() : nullptr;
        const ControlTerminal* c = t ? t->FindControl(0, GetIdElemento("CARACOMANDO")) : nullptr;
        v = c ? dynamic_cast<VentanaCara*>(c->ventana.get()) : nullptr;
    }
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->caras3D, 1);
    ASSERT_NE(v->animacion.GetActual(), nullptr);
    const int32_t clave = GetClaveSecuenciaCara(1, 1);
    EXPECT_EQ(v->animacion.GetActual()->id, clave);
    EXPECT_EQ(int32_t(v->animacion.GetActual()->variante), g_SupraInterfaz->secuencias3d->Find(clave, "QUIETO"));
    ASSERT_NE(v->animacion.GetImagen(), nullptr);
    const V_Ventana* raiz = g_SupraInterfaz->GetGestorVentanas()->GetRaiz();
    ASSERT_NE(raiz, nullptr);
    vista_prueba::LienzoMemoria lienzo(raiz->rect.ancho, raiz->rect.alto);
    ASSERT_EQ(lienzo.error, 0);
    v->Draw(lienzo.area);
    // The mini bar's background is 6 pixels wide at the window's corner.
    int32_t bar = 0, cara = 0;
    for (int32_t y = 0; y < lienzo.alto; y++)
        for (int32_t x = 0; x < lienzo.ancho; x++) {
            if (lienzo.Pixel(x, y) == 0x1234) continue;
            const bool enBarra = x >= v->rect.x && x < v->rect.x + 6 && y >= v->rect.y && y < v->rect.y + 30;
            (enBarra ? bar : cara)++;
        }
    EXPECT_GT(bar, 0);
    EXPECT_GT(cara, 100);
    // The interface's record gives the window its character, his life and, once he is out of
    // action, the face's abnormal state; the face stays in the row.
    EXPECT_EQ(v->tipoPersonaje, 1);
    EXPECT_EQ(v->vida, 100);
    EXPECT_EQ(v->estadoNormal, 1);
    Bicho* comando = g_Mundo ? g_Mundo->FindBicho("COMANDO") : nullptr;
    ASSERT_NE(comando, nullptr);
    comando->flagsEstado |= 0x20;
    for (int k = 0; k < 10 && v->estadoNormal; k++) ASSERT_TRUE(app.EjecutaFrames(1));
    EXPECT_EQ(v->estadoNormal, 0);
    const ControlTerminal* control =
        g_SupraInterfaz->gestorInterfaz->GetTerminal()->FindControl(0, GetIdElemento("CARACOMANDO"));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->disponible);
    EXPECT_EQ(app.Apaga(), 0);
}

} // namespace
