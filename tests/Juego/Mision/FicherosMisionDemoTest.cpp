// Every file the data builder writes into the demo mission's folder opens with the reader the game
// uses for it; a refused file, or one no reader takes, fails naming it.
#include "EngineGrafico/EntornoEscena.h"
#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Comportamientos/ComporZeroMovil.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Main/PantallaProgreso.h"
#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/JuegoInstalado.h"
#include "utils/DocumentoMsb.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

// Ends in a separator because most readers get one path made by appending the file name;
// TablaCadenas takes it whole as its folder argument.
const std::string kDir = "DATA\\MISIONES\\PUERTO\\";

// A document counts as read only if it has a root as well. The root is just tested, never kept, so
// the document can be freed before returning.
bool Msb(const std::string& f) {
    DocumentoMsb* d = g_ParserMsb->LoadFichero((kDir + f).c_str(), nullptr);
    bool ok = d && d->GetRaiz();
    if (d) g_ParserMsb->FreeDocumento(d);
    return ok;
}

// The readers by file name; the scene reader takes the scene, its description and its water together.
const struct Lector {
    // Matched against the folder's listing exactly, upper and lower case included.
    const char* fichero;
    // Left empty by the nullptr entries: the test then skips the call, but still counts the name
    // as known.
    std::function<bool()> lee;
} kLectores[] = {
    {"PUERTO.MIS", [] { return Msb("PUERTO.MIS"); }},
    {"PUERTO.BAS", [] { return Msb("PUERTO.BAS"); }},
    {"LIBRETA.TXT", [] { return Msb("LIBRETA.TXT"); }},
    {"ZEROS.MSB",
     [] {
         // The movement is read while the document is alive, since it comes from the root node;
         // the document is freed before the count is compared. Anything but 3 orders for VUELO1
         // fails, even when the file itself parses.
         DocumentoMsb* d = g_ParserMsb->LoadFichero((kDir + "ZEROS.MSB").c_str(), nullptr);
         ComporZeroMovil avion;
         if (d) avion.LeeMovimiento(d->GetRaiz(), "VUELO1");
         if (d) g_ParserMsb->FreeDocumento(d);
         return avion.numOrdenes == 3;
     }},
    {"PUERTO.STR", [] { return TablaCadenas().Load(kDir.c_str(), "PUERTO.STR") == 0; }},
    {"PUERTO00.SEC",
     [] {
         // Both sector files go into one loader, at indices 0 and 1. The && chain stops at the
         // first refusal, so a bad PUERTO00.SEC leaves PUERTO01.SEC unread and the failure is
         // reported under the first name.
         CargadorSectores c;
         return c.Init(2) == 0 && c.LoadSEC((kDir + "PUERTO00.SEC").c_str(), 0) == 0 &&
                c.LoadSEC((kDir + "PUERTO01.SEC").c_str(), 1) == 0;
     }},
    {"PUERTO01.SEC", nullptr}, // with PUERTO00.SEC
    {"PUERTO02.SEC",
     [] {
         CargadorSectores c;
         return c.Init(1) == 0 && c.LoadSEC((kDir + "PUERTO02.SEC").c_str(), 0) == 0;
     }},
    {"PUERTO1.ESC",
     [] {
         GEEscena e;
         // Loading without error is not enough: the water must be open and viewpoints 0 and 1 must
         // exist.
         return e.Carga((kDir + "PUERTO1.ESC").c_str(), 0, (kDir + "PUERTO1.H2O").c_str(), "",
                        (kDir + "PUERTO1.DES").c_str(), nullptr, 1) == 0 &&
                e.agua.IsAbierta() && e.GetPuntoVista(0) && e.GetPuntoVista(1);
     }},
    {"PUERTO1.DES", nullptr}, // with the scene
    {"PUERTO1.H2O", nullptr}, // with the scene
    {"PUERTO1_SUST.H2O",
     [] {
         GEAgua a;
         return a.Abre((kDir + "PUERTO1_SUST.H2O").c_str()) == 0;
     }},
    {"PUERTO1.FCD",
     [] {
         GECargadorDinamicoDirecto c;
         GEFicheroTiles f;
         char ruta[260] = {};
         // The tile loader is given the resolved path, unlike the readers that take the DATA path
         // directly. The buffer starts zeroed, so it is a terminated string whatever the call
         // writes.
         g_GestorFicheros->GetRutaCompleta((kDir + "PUERTO1.FCD").c_str(), ruta, sizeof ruta);
         return c.Init() && c.AbreFichero(0, ruta, nullptr, f);
     }},
    {"FONDO3D.FND",
     [] {
         GEEscena e;
         return e.CreaVacia(1, 1) == 0 && e.CargaFondo((kDir + "FONDO3D.FND").c_str()) == 0;
     }},
    {"CARGA.DAT",
     [] {
         PantallaProgreso p;
         return p.Init() == 0 && p.CargaPantallaMision("PUERTO", "CARGA.DAT") == 0;
     }},
    {"CARGA.GRL", nullptr}, // with CARGA.DAT
    {"BRIEFING.GRL",        // the initial briefing's pages, which its STARTBMP lines show
     [] {
         GELibreriaGrafica l;
         return l.Carga((kDir + "BRIEFING.GRL").c_str()) == 0 && l.GetBitmap("PAGINA1") && l.GetBitmap("MAPA");
     }},
    {"LIBRETA.GRL", nullptr}, // the mini map's picture, with PUERTO.MIS's LIBRETA settings
    {"OBJETOS.ORD", nullptr}, // the "-Ordenes" switch's, run by the program's own tests
    {"PUERTO.ATE",
     [] {
         std::vector<uint8_t> datos;
         std::vector<AtajoEscenario> atajos;
         int32_t n = 0;
         // A file that parses but yields a count of zero fails too.
         return g_GestorFicheros->LeeFicheroEntero((kDir + "PUERTO.ATE").c_str(), datos) == 0 &&
                LoadAte(datos.data(), datos.size(), {"PUERTO1", "PUERTO2", "PUERTO3"}, atajos, n) && n > 0;
     }},
    {"PUERTO_Objetivos.txt",
     [] {
         // Only opening is checked here; the contents are not parsed.
         Fichero* f = g_GestorFicheros->Open((kDir + "PUERTO_Objetivos.txt").c_str(), 0);
         delete f;
         return f != nullptr;
     }},
};

// The check runs both ways: each reader must accept its file, and each file in the folder must
// appear in the table.
TEST(FicherosMisionDemo, CadaFicheroLoLeeSuLector) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    ServiciosEscenaPrueba servicios;
    std::set<std::string> conLector;
    for (const Lector& l : kLectores) {
        // Added before looking at the reader, so files covered by another entry are known too.
        conLector.insert(l.fichero);
        if (l.lee) {
            EXPECT_TRUE(l.lee()) << "the reader refuses " << l.fichero;
        }
    }
    const std::filesystem::path carpeta = std::filesystem::path(juego.Dir().Ruta()) / "DATA" / "MISIONES" / "PUERTO";
    size_t vistos = 0;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) {
        const std::string n = e.path().filename().string();
        EXPECT_TRUE(conLector.count(n)) << "no reader takes " << n;
        vistos++;
    }
    // With distinct names in the table and every file found there, reaching the table's size means
    // no listed file is absent. This is what catches a missing LIBRETA.GRL, which has no reader to
    // fail: 20 files seen against 21 entries.
    EXPECT_GE(vistos, std::size(kLectores));
}

} // namespace
