// The waiting-for-host screen against a session hosted on 127.0.0.1: it searches again every 25
// frames and joins the first session of our versions.
#include "Menus/PantallaEsperaServidor.h"
#include "ConstructorDatos/GrlMenusRed.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicheroMemoria.h"
#include "Red/ColaMensajesRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "utils/Fichero.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// Lets the waiting screen find and join a host by itself, with both sessions in one thread: the
// loop serves the host and updates the screen in turn, for ten seconds at most. Success shows as
// partida.Cola pointing at the client's queue. A separate test loads the demo library from memory
// and checks the screen's background.
TEST(PantallaEsperaServidor, BuscaCadaVeinticincoFramesYSeUneAlPrimero) {
    SesionRed host;
    host.Init();
    host.Puerto = 0;
    ASSERT_EQ(host.CreaSesion("(ANA)", "ANA", 3, 7, 11), 0);
    SesionRed cliente;
    cliente.Init();
    cliente.Puerto = host.GetPuertoAbierto();
    ASSERT_EQ(cliente.InicializaConexionTipo(ConexionRed::kDireccion, "127.0.0.1"), 0);
    cliente.MientrasUne = [&] { host.Recibe(); };
    SesionRed* anterior = g_SesionRed;
    g_SesionRed = &cliente;
    // The joining player greets by his profile's name (the host refuses a nameless greeting); the
    // profiles are kept in memory only.
    Perfiles perfiles;
    perfiles.SetAbreFichero([](const char*, int) -> Fichero* { return nullptr; });
    SesionJuego sesion;
    Perfiles* perfilesAntes = g_Perfiles;
    SesionJuego* sesionAntes = g_SesionJuego;
    g_Perfiles = &perfiles;
    g_SesionJuego = &sesion;
    sesion.idPerfil = perfiles.AddPerfil("BEA");
    // Puts the globals back even when an ASSERT leaves the test early. It is declared after the
    // local profiles and session, so it is destroyed before them and the globals never point at
    // dead objects.
    struct Restaura {
        SesionRed* red;
        Perfiles* perfiles;
        SesionJuego* sesion;
        ~Restaura() {
            g_SesionRed = red;
            g_Perfiles = perfiles;
            g_SesionJuego = sesion;
        }
    } restaura{anterior, perfilesAntes, sesionAntes};

    PartidaRed partida;
    // These must equal the 7 and 11 given to CreaSesion, since the screen joins only a session of
    // its own versions.
    partida.VersionDatos = 7;
    partida.VersionPrograma = 11;
    PantallaEsperaServidor p;
    GERectangulo r{0, 0, 640, 480};
    ASSERT_EQ(p.Init(nullptr, DUENO_MENU_PRINCIPAL, "MSES", &r), 0);
    p.partida = &partida;
    p.Abre();
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!partida.Cola && std::chrono::steady_clock::now() < fin) {
        host.Recibe();
        p.Update();
        std::this_thread::yield();
    }
    ASSERT_NE(partida.Cola, nullptr);
    EXPECT_EQ(partida.Cola, cliente.GetCola());
    EXPECT_FALSE(cliente.IsServidor());
    // The frame counter wraps at every new search.
    EXPECT_LT(p.frames, PantallaEsperaServidor::kFramesBusqueda);

    // The queue belongs to the client, so the pointer is dropped before the client is freed.
    partida.Cola = nullptr;
    cliente.Free();
    host.Free();
}

TEST(PantallaEsperaServidor, ElConstructorDaSuFondo) {
    std::vector<uint8_t> grl = GrlPartidaRedDemo();
    FicheroMemoria f(grl);
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.CargaDeStream(&f), 0);
    GEBitmap* fondo = lib.GetBitmap(PantallaEsperaServidor::kFondo);
    ASSERT_NE(fondo, nullptr);
    // The same 640 by 480 as the rectangle the screen is given in the test above.
    EXPECT_EQ(fondo->ancho, 640);
    EXPECT_EQ(fondo->alto, 480);
}
