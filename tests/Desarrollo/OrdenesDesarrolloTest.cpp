// The orders file of a developer run, read before any world is there.
#include "comun/MundoPrueba.h"
#include "Desarrollo/OrdenesDesarrollo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/TablaTiposOrden.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

TEST(OrdenesDesarrollo, LeeLineasDeCadaClaseDeParametros) {
    OrdenesDesarrollo o;
    std::string error;
    // Kinds 1 (walk), 2 (stab), 13 (drop), 0 (crouch), 8 (a hook on a wall), 12 (onto a ledge), 9
    // and 16 (up a facade, out over its top), 5 (over a railing), 4 (out of a hiding place facing a
    // heading), 7 (keyboard driving), 22 (an event), 18 (two entities); numbers in any plain form.
    EXPECT_TRUE(o.LeeTexto("o.txt",
                           "# the road\n"
                           "0 COMANDO 20 0 PUERTO1 40 100.5 -0\n"
                           "10 COMANDO 19 1 SOLDADO1\n"
                           "10 COMANDO 55 0 BOTIQUIN1\n"
                           "\n"
                           "12 COMANDO 23 -7\n"
                           "13 COMANDO 20 0 PUERTO1 1e2 .5 4.\n"
                           "14 LANCHERO 323 0 PUERTO1 255 100 40\n"
                           "15 COMANDO 91 0 PUERTO1 185 100 0 PUERTO1 215 100 40\n"
                           "16 RATERO 201 0 3 PUERTO1 270 150 140 PUERTO1 245 150 40\n"
                           "17 RATERO 208 0 3 PUERTO1 260 110 150\n"
                           "18 COMANDO 83 0 BARANDA1 PUERTO1 650 225 0 PUERTO1 650 255 0\n"
                           "19 COMANDO 196 0 90\n"
                           "20 CONDUCTOR 35 0 -1 7\n"
                           "21 COMANDO 346 0 1234\n"
                           "22 COMANDO 299 0 SOLDADO1 BOTIQUIN1\n"
                           // Kinds 3 (at a dummy), 14 (pass an item), 15 (move it in the grid),
                           // 19 (split a unit off), 10 and 11 (up a wall by a cable, by a fence),
                           // 20 (a charge on a tripwire).
                           "23 COMANDO 11 0 SOLDADO1\n"
                           "24 COMANDO 53 0 ESPIA COMANDO BOTIQUIN1 0 1 255\n"
                           "25 COMANDO 54 0 COMANDO BOTIQUIN1 2 0 0\n"
                           "26 COMANDO 58 0 GRANADAS1 3 1\n"
                           "27 COMANDO 199 0 PUERTO1 1 2 3 PUERTO1 4 5 6 7 CABLE1\n"
                           "28 COMANDO 200 0 PUERTO1 1 2 3 PUERTO1 4 5 6 -1 VALLA1\n"
                           "29 COMANDO 257 0 TRAMPA1 DINAMITA1 PUERTO1 1 2 0\n",
                           error))
        << error;
    EXPECT_TRUE(o.IsConfigurado());
}

TEST(OrdenesDesarrollo, LineasMalasNombranFicheroYLinea) {
    ASSERT_EQ(GetTipoOrden(20)->clase, 1);
    ASSERT_EQ(GetTipoOrden(11)->clase, 3);
    ASSERT_EQ(GetTipoOrden(35)->clase, 7);
    const struct {
        std::string linea;
        std::string motivo;
    } casos[] = {
        {"5 COMANDO", "an order wants TOKEN TYPE VALUE"},
        {"5 COMANDO 20", "an order wants TOKEN TYPE VALUE"},
        {"5 COMANDO 351 0", "order type \"351\" is not one of 0..350"},
        {"5 COMANDO -1 0", "order type \"-1\" is not one of 0..350"},
        {"5 COMANDO V_ACUCHILLA 0 SOLDADO1", "order type \"V_ACUCHILLA\" is not one of 0..350"},
        {"5 COMANDO 19.0 0 SOLDADO1", "order type \"19.0\" is not one of 0..350"},
        {"5 COMANDO 19 1.5 SOLDADO1", "order value \"1.5\" is not a whole number"},
        {"5 COMANDO 19 99999999999 SOLDADO1", "order value \"99999999999\" is not a whole number"},
        {"5 COMANDO 19 0", "order type 19 takes 1 parameter words, not 0"},
        {"5 COMANDO 19 0 SOLDADO1 SOLDADO2", "order type 19 takes 1 parameter words, not 2"},
        {"5 COMANDO 55 0", "order type 55 takes 1 parameter words, not 0"},
        {"5 COMANDO 23 0 X", "order type 23 takes 0 parameter words, not 1"},
        {"5 COMANDO 20 0 PUERTO1 40 100", "order type 20 takes 4 parameter words, not 3"},
        {"5 COMANDO 20 0 40 100 0", "order type 20 takes 4 parameter words, not 3"},
        {"5 COMANDO 20 0 PUERTO1 40 100 0 0", "order type 20 takes 4 parameter words, not 5"},
        {"5 COMANDO 20 0 PUERTO1 40 1,5 0", "\"1,5\" is not a number"},
        {"5 COMANDO 20 0 PUERTO1 40 nan 0", "\"nan\" is not a number"},
        {"5 COMANDO 20 0 PUERTO1 inf 1 0", "\"inf\" is not a number"},
        {"5 COMANDO 20 0 PUERTO1 1e999 1 0", "\"1e999\" is not a number"},
        {"5 LANCHERO 323 0 PUERTO1 255 100", "order type 323 takes 4 parameter words, not 3"},
        {"5 LANCHERO 323 0 PUERTO1 255 x 40", "\"x\" is not a number"},
        {"5 COMANDO 91 0 PUERTO1 185 100 0", "order type 91 takes 8 parameter words, not 4"},
        {"5 COMANDO 91 0 PUERTO1 185 100 0 PUERTO1 215 1,5 40", "\"1,5\" is not a number"},
        {"5 RATERO 208 0 PUERTO1 260 110 150", "order type 208 takes 5 parameter words, not 4"},
        {"5 RATERO 208 0 T PUERTO1 260 110 150", "facade \"T\" is not a whole number"},
        {"5 RATERO 201 0 3 PUERTO1 270 150 140 PUERTO1 245 x 40", "\"x\" is not a number"},
        {"5 COMANDO 83 0 BARANDA1 PUERTO1 650 225 0", "order type 83 takes 9 parameter words, not 5"},
        {"5 COMANDO 83 0 BARANDA1 PUERTO1 650 225 0 PUERTO1 650 y 0", "\"y\" is not a number"},
        {"5 COMANDO 11 0", "order type 11 takes 1 parameter words, not 0"},
        {"5 COMANDO 53 0 ESPIA COMANDO BOTIQUIN1 0 0", "order type 53 takes 6 parameter words, not 5"},
        {"5 COMANDO 53 0 ESPIA COMANDO BOTIQUIN1 0 x 0", "parameter \"x\" is not a whole number"},
        {"5 COMANDO 53 0 ESPIA COMANDO BOTIQUIN1 0 0 256", "parameter \"256\" is not one of 0..255"},
        {"5 COMANDO 53 0 ESPIA " + std::string(32, 'T') + " BOTIQUIN1 0 0 0",
         "token too long: " + std::string(32, 'T')},
        {"5 COMANDO 54 0 COMANDO BOTIQUIN1 0 0 -1", "parameter \"-1\" is not one of 0..255"},
        {"5 COMANDO 54 0 COMANDO BOTIQUIN1 0 0", "order type 54 takes 5 parameter words, not 4"},
        {"5 COMANDO 58 0 GRANADAS1 1.5 0", "parameter \"1.5\" is not a whole number"},
        {"5 COMANDO 58 0 GRANADAS1 1 0 0", "order type 58 takes 3 parameter words, not 4"},
        {"5 COMANDO 199 0 PUERTO1 1 2 3 PUERTO1 1 2 3 X CABLE1", "facade \"X\" is not a whole number"},
        {"5 COMANDO 200 0 PUERTO1 1 2 3 PUERTO1 1 y 3 3 VALLA1", "\"y\" is not a number"},
        {"5 COMANDO 199 0 PUERTO1 1 2 3 PUERTO1 1 2 3 3", "order type 199 takes 10 parameter words, not 9"},
        {"5 COMANDO 257 0 A B PUERTO1 1 2", "order type 257 takes 6 parameter words, not 5"},
        {"5 COMANDO 257 0 A B PUERTO1 1 z 3", "\"z\" is not a number"},
        {"5 COMANDO 196 0", "order type 196 takes 1 parameter words, not 0"},
        {"5 COMANDO 196 0 9.5", "parameter \"9.5\" is not a whole number"},
        {"5 CONDUCTOR 35 0 1", "order type 35 takes 2 parameter words, not 1"},
        {"5 CONDUCTOR 35 0 1 x", "parameter \"x\" is not a whole number"},
        {"5 COMANDO 299 0 SOLDADO1", "order type 299 takes 2 parameter words, not 1"},
        {"5 " + std::string(32, 'T') + " 23 0", "token too long: " + std::string(32, 'T')},
    };
    for (const auto& c : casos) {
        OrdenesDesarrollo o;
        std::string error;
        ASSERT_TRUE(o.LeeTexto("bueno.txt", "1 COMANDO 23 0\n", error));
        EXPECT_FALSE(o.LeeTexto("o.txt", "# first\n1 COMANDO 23 0\n" + c.linea + "\n", error)) << c.linea;
        EXPECT_EQ(error, std::string("o.txt:3: ") + c.motivo) << c.linea;
        // Nothing of a bad file is kept.
        EXPECT_FALSE(o.IsConfigurado());
    }
    // The reader's own faults: a tick that goes back, a line too long to be an order.
    OrdenesDesarrollo o;
    std::string error;
    EXPECT_FALSE(o.LeeTexto("o.txt", "9 COMANDO 23 0\n8 COMANDO 23 0\n", error));
    EXPECT_EQ(error, "o.txt:2: tick 8 goes back from 9");
    EXPECT_FALSE(o.LeeTexto("o.txt", "1 COMANDO 23 0 " + std::string(250, ' ') + "\n", error));
    EXPECT_EQ(error, "o.txt:1: a line longer than 255 characters");
    EXPECT_FALSE(o.Lee("/nonexistent/dir/o.txt", error));
    EXPECT_EQ(error, "/nonexistent/dir/o.txt: cannot be read");
}

// Without a world every name is unknown: the check before the first tick names the first line.
TEST(OrdenesDesarrollo, SinMundoNingunNombreSeResuelve) {
    OrdenesDesarrollo o;
    std::string error;
    ASSERT_TRUE(o.LeeTexto("o.txt", "# c\n3 COMANDO 23 0\n", error)) << error;
    EXPECT_FALSE(o.Resuelve(error));
    EXPECT_EQ(error, "o.txt:2: no entity COMANDO");
    int32_t dadas = 0;
    EXPECT_EQ(o.Da(100, [&](Bicho*, const Orden&) { ++dadas; }), 0);
    EXPECT_EQ(dadas, 0);
}

// Against a world the names become the order's words: the target of kind 2 first; for kind 13 the
// character the item leaves, then the item; the numbers of kind 7 in turn.
TEST(OrdenesDesarrollo, LosNombresVanALasPalabrasDeSuClase) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho comando("COMANDO"), soldado("SOLDADO1"), botiquin("BOTIQUIN1");
    RegistraBichos(mundo, {&comando, &soldado, &botiquin});
    OrdenesDesarrollo o;
    std::string error;
    ASSERT_TRUE(o.LeeTexto("o.txt",
                           "1 COMANDO 19 0 SOLDADO1\n2 COMANDO 55 0 BOTIQUIN1\n2 COMANDO 299 0 SOLDADO1 BOTIQUIN1\n"
                           "2 COMANDO 35 0 -1 7\n2 COMANDO 53 0 SOLDADO1 COMANDO BOTIQUIN1 3 1 2\n"
                           "2 COMANDO 54 0 COMANDO BOTIQUIN1 4 5 6\n",
                           error))
        << error;
    EXPECT_TRUE(o.Resuelve(error)) << error;
    std::vector<Orden> dadas;
    EXPECT_EQ(o.Da(2,
                   [&](Bicho* b, const Orden& orden) {
                       EXPECT_EQ(b, &comando);
                       dadas.push_back(orden);
                   }),
              6);
    ASSERT_EQ(dadas.size(), 6u);
    EXPECT_EQ(dadas[0].GetRef<Bicho>(0), &soldado);
    EXPECT_EQ(dadas[1].GetRef<Bicho>(0), &comando);
    EXPECT_EQ(dadas[1].GetRef<Bicho>(4), &botiquin);
    // Kind 18 names both its entities; the whole numbers go to the words in turn.
    EXPECT_EQ(dadas[2].GetRef<Bicho>(0), &soldado);
    EXPECT_EQ(dadas[2].GetRef<Bicho>(4), &botiquin);
    EXPECT_EQ(dadas[3].GetPalabra(0), -1);
    EXPECT_EQ(dadas[3].GetPalabra(4), 7);
    // Kind 14: receiver, giver, item, then the cell and the flags byte; kind 15 the holder and the
    // item first.
    EXPECT_EQ(dadas[4].GetRef<Bicho>(0), &soldado);
    EXPECT_EQ(dadas[4].GetRef<Bicho>(4), &comando);
    EXPECT_EQ(dadas[4].GetRef<Bicho>(8), &botiquin);
    EXPECT_EQ(dadas[4].GetPalabra(12), 3);
    EXPECT_EQ(dadas[4].GetPalabra(16), 1);
    EXPECT_EQ(dadas[4].parametros[20], 2);
    EXPECT_EQ(dadas[5].GetRef<Bicho>(0), &comando);
    EXPECT_EQ(dadas[5].GetRef<Bicho>(4), &botiquin);
    EXPECT_EQ(dadas[5].GetPalabra(8), 4);
    EXPECT_EQ(dadas[5].GetPalabra(12), 5);
    EXPECT_EQ(dadas[5].parametros[16], 6);
    // A dummy, a backpack place, a cable or a facade that is not there stops the check.
    const struct {
        const char* linea;
        const char* motivo;
    } faltan[] = {
        {"3 COMANDO 11 0 SOLDADO1\n", "o.txt:1: no dummy of SOLDADO1"},
        {"3 COMANDO 58 0 BOTIQUIN1 0 0\n", "o.txt:1: no backpack place of BOTIQUIN1"},
        {"3 COMANDO 53 0 SOLDADO1 NADIE BOTIQUIN1 0 0 0\n", "o.txt:1: no entity NADIE"},
        {"3 COMANDO 257 0 SOLDADO1 BOTIQUIN1 PUERTO1 1 2 0\n", "o.txt:1: no scenario PUERTO1"},
    };
    for (const auto& c : faltan) {
        ASSERT_TRUE(o.LeeTexto("o.txt", c.linea, error)) << error;
        EXPECT_FALSE(o.Resuelve(error)) << c.linea;
        EXPECT_EQ(error, c.motivo);
    }
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

// Lines built from pieces of good and bad ones, and bytes changed at random: a read either keeps
// the file or names a line of it, and never stops the program.
TEST(OrdenesDesarrollo, EntradasAlAzarNoRompenLaLectura) {
    const std::vector<std::string> piezas = {
        "0",   "5",   "-1",  "4294967296", "COMANDO", "SOLDADO1", "20", "19",   "55",       "23",  "22",
        "350", "351", "0",   "1",          "PUERTO1", "40",       "1e", "1e-9", "-0",       "nan", "#",
        "\t",  "\r",  "x y", "0x10",       "+5",      "1.5",      "",   "\x01", "\xff\xfe", "  ",  "63"};
    std::mt19937 azar(12345);
    int32_t buenas = 0;
    for (int caso = 0; caso < 3000; ++caso) {
        std::string texto;
        const int lineas = int(azar() % 6);
        for (int l = 0; l < lineas; ++l) {
            const int n = int(azar() % 9);
            for (int k = 0; k < n; ++k) texto += (k ? " " : "") + piezas[azar() % piezas.size()];
            texto += azar() % 7 ? "\n" : "\r\n";
        }
        for (int k = int(azar() % 3); k > 0 && !texto.empty(); --k) texto[azar() % texto.size()] = char(azar() % 256);
        OrdenesDesarrollo o;
        std::string error;
        if (o.LeeTexto("z.txt", texto, error)) {
            ++buenas;
            EXPECT_TRUE(o.IsConfigurado());
        } else {
            EXPECT_EQ(error.rfind("z.txt:", 0), 0u) << error;
            EXPECT_FALSE(o.IsConfigurado());
        }
    }
    // Both ends were reached.
    EXPECT_GT(buenas, 0);
    EXPECT_LT(buenas, 3000);
}

} // namespace
