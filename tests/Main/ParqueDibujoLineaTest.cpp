// The jeep and the lorry of PARQUE drawn by their animations: each one's box differs from the same
// ground without it (ENTRENO); driving, its wheels spin and its body pitches, so it looks otherwise
// than standing on the same spot; the time bomb at its tail leaves its charred wreck; and a drawn
// run and a -NoDraw run save the same bytes.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoParque = 640, kAltoParque = 480;

struct CapturaParque {
    std::vector<uint32_t> pixeles;
    std::string informe;
};

struct CajaParque {
    int x0, y0, x1, y1;
};

bool OlivaParque(int r, int g, int b) { return g > r && g > b + 10 && g > 45; }
// The jeep's olive body, lit or shaded; the wreck's rusted plates.
bool OxidoParque(int r, int g, int b) { return r > 70 && 2 * r > 3 * g && g > b && b < 60; }
// The lorry's canvas bed.
bool LonaParque(int r, int g, int b) { return r > 100 && g > 90 && b > 50 && r > b + 30 && std::abs(r - g) < 30; }

class ParqueDibujoLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    CapturaParque Captura(const std::string& mision, int ticks, const std::string& mensajes = "",
                          const std::string& pasos = "") {
        std::vector<std::string> args = {"-Warp", mision,     "-Ticks", std::to_string(ticks), "-Invisible", "-Informe",
                                         "i.txt", "-Captura", "c.bmp"};
        if (!mensajes.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "m.msj", mensajes));
            args.insert(args.end(), {"-Mensajes", "m.msj"});
        }
        if (!pasos.empty()) {
            EXPECT_TRUE(EscribeFichero(dir_ / "p.pas", pasos));
            args.insert(args.end(), {"-Pasos", "p.pas"});
        }
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return {PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoParque, kAltoParque), LeeFichero(dir_ / "i.txt")};
    }
    // The jeep's report line: its world point and its screen point.
    static std::vector<std::string> Linea(const std::string& informe, const char* token) {
        const auto l = LineasInforme(informe, "BICHO", 1, token);
        return l.size() == 1 && l[0].size() >= 13 ? l[0] : std::vector<std::string>{};
    }
    // The box over an entity's screen point: half a width to each side, a height above, 10 below.
    static CajaParque Caja(const std::string& informe, const char* token, int medio, int alto) {
        const std::vector<std::string> l = Linea(informe, token);
        if (l.empty()) return {0, 0, -1, -1};
        const int x = std::stoi(l[11]), y = std::stoi(l[12]);
        return {std::max(0, x - medio), std::max(0, y - alto), std::min(kAnchoParque - 1, x + medio),
                std::min(kAltoParque - 1, y + 10)};
    }
    static int Distintos(const CapturaParque& a, const CapturaParque& b, const CajaParque& c) {
        int n = 0;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) {
                const size_t i = size_t(y) * kAnchoParque + size_t(x);
                n += a.pixeles[i] != b.pixeles[i];
            }
        return n;
    }
    template <typename F> static int DeColor(const CapturaParque& a, const CajaParque& c, F color) {
        int n = 0;
        for (int y = c.y0; y <= c.y1; y++)
            for (int x = c.x0; x <= c.x1; x++) {
                const uint32_t p = a.pixeles[size_t(y) * kAnchoParque + size_t(x)];
                n += color(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            }
        return n;
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

// COMANDO boards the jeep at tick 2 and drives it east from tick 5.
const char* const kConduce = "2 SUBE COMANDO JEEP_PARQUE\n4 MENSAJE JEEP_PARQUE 16\n5 TECLAS JEEP_PARQUE ADELANTE\n";

} // namespace

TEST_F(ParqueDibujoLinea, ElJeepSeDibujaYAndandoSeVeDistintoQueParado) {
    const CapturaParque con = Captura("PARQUE", 20);
    const CapturaParque sin = Captura("ENTRENO", 20);
    ASSERT_EQ(con.pixeles.size(), size_t(kAnchoParque) * kAltoParque);
    ASSERT_EQ(sin.pixeles.size(), con.pixeles.size());
    const CajaParque parado = Caja(con.informe, "JEEP_PARQUE", 30, 30);
    ASSERT_LE(parado.x0, parado.x1);
    EXPECT_GT(Distintos(con, sin, parado), (parado.x1 - parado.x0) * (parado.y1 - parado.y0) / 6);
    EXPECT_GT(DeColor(con, parado, OlivaParque), 150);

    // Driven to tick 20, then the same jeep with its driver put down on that very spot at 18.
    const CapturaParque anda = Captura("PARQUE", 20, kConduce);
    const std::vector<std::string> l = Linea(anda.informe, "JEEP_PARQUE");
    ASSERT_FALSE(l.empty());
    EXPECT_GT(std::stof(l[3]), 520.0f) << "the jeep drove east";
    const CapturaParque quieto = Captura("PARQUE", 20, "2 SUBE COMANDO JEEP_PARQUE\n",
                                         "18 TELEPORTA JEEP_PARQUE " + l[3] + " " + l[4] + " " + l[5] + " PUERTO1\n");
    ASSERT_EQ(Linea(quieto.informe, "JEEP_PARQUE").at(3), l[3]);
    const CajaParque caja = Caja(anda.informe, "JEEP_PARQUE", 30, 30);
    ASSERT_EQ(caja.x0, Caja(quieto.informe, "JEEP_PARQUE", 30, 30).x0);
    // Both show the jeep there; the spinning wheels and the pitched body change its picture.
    EXPECT_GT(DeColor(anda, caja, OlivaParque), 150);
    EXPECT_GT(DeColor(quieto, caja, OlivaParque), 150);
    EXPECT_GT(Distintos(anda, quieto, caja), 40);
    // Low on the jeep, below its driver: the wheels.
    const CajaParque ruedas = {caja.x0, caja.y1 - 22, caja.x1, caja.y1};
    EXPECT_GT(Distintos(anda, quieto, ruedas), 40);
}

TEST_F(ParqueDibujoLinea, LaBombaDejaSuChatarraQuemada) {
    const CapturaParque antes = Captura("PARQUE", 60);
    const CapturaParque despues = Captura("PARQUE", 60, "", "5 EVENTO BOOM\n");
    ASSERT_EQ(antes.pixeles.size(), size_t(kAnchoParque) * kAltoParque);
    ASSERT_EQ(despues.pixeles.size(), antes.pixeles.size());
    const CajaParque caja = Caja(antes.informe, "JEEP_PARQUE", 30, 30);
    ASSERT_LE(caja.x0, caja.x1);
    EXPECT_GT(Distintos(antes, despues, caja), 300);
    // The olive body is gone; the wreck's rusted plates lie where it stood.
    EXPECT_GT(DeColor(antes, caja, OlivaParque), 150);
    EXPECT_LT(DeColor(despues, caja, OlivaParque), 20);
    EXPECT_LT(DeColor(antes, caja, OxidoParque), 5);
    EXPECT_GT(DeColor(despues, caja, OxidoParque), 60);
}

// The harbour's lorry beside it, of the same kind: drawn where it stands, its turning wheels and
// tilting body change its picture as it drives, and its bomb (event ROTO) leaves its own wreck.
TEST_F(ParqueDibujoLinea, ElCamionAndaConSusRuedasYSuBombaLoDejaEnSusRestos) {
    const CapturaParque con = Captura("PARQUE", 20);
    const CapturaParque sin = Captura("ENTRENO", 20);
    ASSERT_EQ(sin.pixeles.size(), con.pixeles.size());
    const CajaParque parado = Caja(con.informe, "CAMION_PARQUE", 50, 50);
    ASSERT_LE(parado.x0, parado.x1);
    EXPECT_GT(Distintos(con, sin, parado), (parado.x1 - parado.x0) * (parado.y1 - parado.y0) / 6);

    // COMANDO boards it at tick 2 and sends it west at 5.
    const CapturaParque anda =
        Captura("PARQUE", 20, "2 SUBE COMANDO CAMION_PARQUE\n5 MENSAJE CAMION_PARQUE 7 480.0 230.0 0.0 0 0\n");
    const std::vector<std::string> l = Linea(anda.informe, "CAMION_PARQUE");
    ASSERT_FALSE(l.empty());
    EXPECT_LT(std::stof(l[3]), 590.0f) << "the lorry drove west";
    const CapturaParque quieto = Captura("PARQUE", 20, "2 SUBE COMANDO CAMION_PARQUE\n",
                                         "18 TELEPORTA CAMION_PARQUE " + l[3] + " " + l[4] + " " + l[5] + " PUERTO1\n");
    ASSERT_EQ(Linea(quieto.informe, "CAMION_PARQUE").at(3), l[3]);
    const CajaParque caja = Caja(anda.informe, "CAMION_PARQUE", 50, 50);
    ASSERT_EQ(caja.x0, Caja(quieto.informe, "CAMION_PARQUE", 50, 50).x0);
    EXPECT_GT(Distintos(anda, quieto, caja), 40);
    const CajaParque ruedas = {caja.x0, caja.y1 - 22, caja.x1, caja.y1};
    EXPECT_GT(Distintos(anda, quieto, ruedas), 40);

    // The blast moves the view: each capture's box is where that capture shows the lorry. The
    // canvas-covered bed is gone; the wreck's rusted plates lie where it stood.
    const CapturaParque antes = Captura("PARQUE", 60);
    const CapturaParque despues = Captura("PARQUE", 60, "", "5 EVENTO ROTO\n");
    const CajaParque sitio = Caja(antes.informe, "CAMION_PARQUE", 50, 50);
    const CajaParque restos = Caja(despues.informe, "CAMION_PARQUE", 50, 50);
    ASSERT_LE(restos.x0, restos.x1);
    const int lonaAntes = DeColor(antes, sitio, LonaParque), oxidoAntes = DeColor(antes, sitio, OxidoParque);
    EXPECT_GT(lonaAntes, 1000);
    EXPECT_LT(DeColor(despues, restos, LonaParque), lonaAntes / 2);
    EXPECT_GT(DeColor(despues, restos, OxidoParque), std::max(500, 4 * oxidoAntes));
}

// Files that fail: without the wreck's model the blown-up jeep leaves nothing drawn where it stood;
// without the wreck's set it keeps its look. Each failure is named once on standard error with its
// file, and the run goes on.
TEST_F(ParqueDibujoLinea, UnFicheroQueFaltaSeNombraUnaVez) {
    const CapturaParque antes = Captura("PARQUE", 60);
    const CajaParque caja = Caja(antes.informe, "JEEP_PARQUE", 30, 30);
    ASSERT_LE(caja.x0, caja.x1);
    const auto Veces = [](const std::string& texto, const std::string& que) {
        size_t n = 0;
        for (size_t i = texto.find(que); i != std::string::npos; i = texto.find(que, i + 1)) n++;
        return n;
    };
    const struct {
        const char* fichero;
        bool jeep; // the jeep's look stays
    } casos[] = {{"DATA/ANIMS/ABI/JEEP_ROTO.ABI", false}, {"DATA/ANIMS/JEEP_ROTO.ANI", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        const std::string nombre = std::filesystem::path(c.fichero).filename().string();
        const std::string guardado = LeeFichero(dir_ / c.fichero);
        ASSERT_FALSE(guardado.empty());
        ASSERT_TRUE(std::filesystem::remove(dir_ / c.fichero));
        ASSERT_TRUE(EscribeFichero(dir_ / "p.pas", "5 EVENTO BOOM\n"));
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO, {"-Warp", "PARQUE", "-Ticks", "60", "-Invisible", "-Pasos", "p.pas", "-Captura", "c.bmp"},
            dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        // One line: the name and its path.
        EXPECT_EQ(Veces(r.salida, "could not be loaded"), 1u) << r.salida;
        EXPECT_EQ(Veces(r.salida, nombre), 2u) << r.salida;
        const CapturaParque p{PixelsCapturaBmp(LeeFichero(dir_ / "c.bmp"), kAnchoParque, kAltoParque), ""};
        ASSERT_EQ(p.pixeles.size(), antes.pixeles.size());
        if (c.jeep)
            EXPECT_GT(DeColor(p, caja, OlivaParque), 150);
        else
            EXPECT_LT(DeColor(p, caja, OlivaParque), 20);
        EXPECT_LT(DeColor(p, caja, OxidoParque), 5);
        ASSERT_TRUE(EscribeFichero(dir_ / c.fichero, guardado));
    }
}

// Drawn or not, the world runs the same, driven and blown up: the world's part of the saves is the
// same bytes (the blast opens the dramatic viewer, whose camera only a drawn frame keeps in the
// options: the interface's part may differ).
TEST_F(ParqueDibujoLinea, DibujadoYSinDibujarGuardanLoMismo) {
    ASSERT_TRUE(EscribeFichero(dir_ / "m.msj", kConduce));
    ASSERT_TRUE(EscribeFichero(dir_ / "p.pas", "30 EVENTO BOOM\n"));
    std::vector<std::string> partidas;
    for (const bool dibuja : {false, true}) {
        std::vector<std::string> args = {"-Warp", "PARQUE", "-Mensajes", "m.msj",         "-Pasos",
                                         "p.pas", "-Ticks", "60",        "-GrabaPartida", "g.sav"};
        args.push_back(dibuja ? "-DibujaCadaFrame" : "-NoDraw");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        partidas.push_back(LeeFichero(dir_ / "g.sav"));
    }
    ASSERT_GT(partidas[0].size(), 1000u);
    const size_t k = partidas[0].find("SUPR");
    ASSERT_NE(k, std::string::npos);
    ASSERT_EQ(partidas[1].find("SUPR"), k);
    for (std::string& p : partidas) p.resize(k);
    const auto d = std::mismatch(partidas[0].begin(), partidas[0].end(), partidas[1].begin(), partidas[1].end());
    EXPECT_TRUE(d.first == partidas[0].end()) << "first difference at byte " << (d.first - partidas[0].begin());
}
