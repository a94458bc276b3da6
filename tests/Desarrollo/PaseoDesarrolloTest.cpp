// The developer walk over the demo harbour, in-process: the switch's words, the lines of a walk
// along the quay, refused tokens and places, and the checks of a saved walk.
#include "Desarrollo/InformeDesarrollo.h"
#include "Desarrollo/PaseoDesarrollo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include "comun/MundoPuerto.h"
#include "comun/Proceso.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Palabras(const std::string& linea) {
    std::vector<std::string> p;
    std::istringstream in(linea);
    for (std::string w; in >> w;) p.push_back(w);
    return p;
}

TEST(PaseoDesarrollo, LeeLasPalabrasDelSwitch) {
    const struct {
        const char* palabras;
        bool ok;
        size_t lugares;
    } casos[] = {
        {"COMANDO PASEO_MEDIO PASEO_FIN CORRER", true, 2},
        {"COMANDO PASEO_FIN", true, 1},
        {"COMANDO A CORRER B CORRER", true, 2},
        {"COMANDO", false, 0},
        {"COMANDO CORRER A", false, 0},
        {"COMANDO A CORRER CORRER", false, 0},
        {"UN_TOKEN_DE_MAS_DE_TREINTA_Y_UN_CARACTERES A", false, 0},
    };
    for (const auto& c : casos) {
        PaseoDesarrollo p;
        std::string error;
        EXPECT_EQ(p.Configura(Palabras(c.palabras), error), c.ok) << c.palabras;
        EXPECT_EQ(c.ok, error.empty()) << error;
        if (c.ok) {
            EXPECT_EQ(p.GetRestantes(), c.lugares) << c.palabras;
        }
    }
}

class PaseoPuertoDesarrollo : public MundoPuerto {
protected:
    void TearDown() override {
        paseo.Reinicia();
        MundoPuerto::TearDown();
    }

    // One world tick with the walk around it; as the game screen does, a new frame stamp for it,
    // without which the path tool steps once and no more.
    void Tick() {
        SetContadorTicksCaminos(GetContadorTicksCaminos() + 1);
        paseo.AntesTick();
        mundo.Actualiza();
        paseo.TrasTick();
    }

    // Runs the walk for a number of world ticks and the end of the run; the report's lines.
    std::vector<std::string> Camina(const std::string& palabras, int32_t ticks) {
        const DirTemporal dir;
        const std::string ruta = dir / "paseo_desarrollo.txt";
        std::vector<std::string> lineas;
        {
            InformeDesarrollo informe;
            EXPECT_TRUE(informe.Abre(ruta));
            std::string error;
            paseo.Reinicia();
            paseo.SetInforme(&informe);
            EXPECT_TRUE(paseo.Configura(Palabras(palabras), error)) << error;
            for (int32_t i = 0; i < ticks; ++i) Tick();
            paseo.Fin();
            paseo.SetInforme(nullptr);
        }
        std::ifstream f(ruta);
        for (std::string l; std::getline(f, l);) lineas.push_back(l);
        std::remove(ruta.c_str());
        return lineas;
    }

    // The same world read again, at its first tick.
    void Recarga() {
        paseo.Reinicia();
        mundo.Vacia();
        ASSERT_EQ(mundo.LoadMision(mision->GetRaiz()->FindTag("MUNDO"), base->GetRaiz()->FindTag("MUNDO"),
                                   "DATA\\MISIONES\\PUERTO\\"),
                  0);
    }

    PaseoDesarrollo paseo;
};

// The fields of the first line of a kind.
std::vector<std::string> Primera(const std::vector<std::string>& lineas, const std::string& tipo) {
    for (const std::string& l : lineas)
        if (l.rfind(tipo + " ", 0) == 0) return Palabras(l);
    return {};
}

TEST_F(PaseoPuertoDesarrollo, CadaTramoDelMuelleSeBuscaYSeInforma) {
    // From the start: to the stair head the walk goes round the footprint, under the gantry and
    // across the basin on floor polygons alone; to the lower quay it ends with the stairs.
    const struct {
        const char* lugar;
        bool escalera;
        float minimo; // the straight distance from the start
    } casos[] = {{"PASEO_MEDIO", false, 480.0f}, {"PASEO_FIN", true, 750.0f}};
    for (const auto& c : casos) {
        Recarga();
        const std::vector<std::string> l = Camina(std::string("COMANDO ") + c.lugar, 5);
        const std::vector<std::string> camino = Primera(l, "CAMINO");
        ASSERT_EQ(camino.size(), 8u) << c.lugar;
        EXPECT_EQ(camino[1], "0");
        EXPECT_EQ(camino[2], "COMANDO");
        EXPECT_EQ(camino[3], c.lugar);
        const int nodos = std::stoi(camino[5]);
        EXPECT_GE(nodos, 5) << c.lugar;
        const std::string& tipos = camino[6];
        EXPECT_EQ(size_t(std::count(tipos.begin(), tipos.end(), ',')), size_t(nodos - 1)) << tipos;
        EXPECT_EQ(tipos.find('1') != std::string::npos, c.escalera) << tipos;
        EXPECT_GE(std::stof(camino[7]), c.minimo) << c.lugar;
        // The first tick's line: the commando where the builder stands it, on its feet.
        const std::vector<std::string> paseoLinea = Primera(l, "PASEO");
        ASSERT_EQ(paseoLinea.size(), 11u);
        EXPECT_EQ(paseoLinea[1], "1");
        EXPECT_EQ(paseoLinea[2], "650.000");
        EXPECT_EQ(paseoLinea[3], "150.000");
        // The end of the run: the state and the places left agree with the walk.
        const std::vector<std::string> fin = Primera(l, "FIN");
        ASSERT_EQ(fin.size(), 10u);
        EXPECT_EQ(fin[1], "5");
        EXPECT_EQ(fin[2], "COMANDO");
        // After 5 ticks the commando is on its first leg.
        EXPECT_TRUE(paseo.IsActivo()) << c.lugar;
        EXPECT_EQ(fin[8], std::to_string(PathTool::SIGUIENDO));
        EXPECT_EQ(fin[9], std::to_string(paseo.GetRestantes()));
    }
}

TEST_F(PaseoPuertoDesarrollo, ElComandoAndaElPrimerTramo) {
    // The follower's first floor leg is taken by the commando's motor: it leaves its start on
    // foot, in a walking state, and keeps following (short of the gantry, where it crouches).
    const std::vector<std::string> l = Camina("COMANDO PASEO_MEDIO", 30);
    std::vector<std::vector<std::string>> paseos;
    for (const std::string& linea : l)
        if (linea.rfind("PASEO ", 0) == 0) paseos.push_back(Palabras(linea));
    ASSERT_EQ(paseos.size(), 30u);
    const auto& ultimo = paseos.back();
    ASSERT_EQ(ultimo.size(), 11u);
    const float dx = std::stof(ultimo[2]) - 650.0f, dy = std::stof(ultimo[3]) - 150.0f;
    EXPECT_GT(dx * dx + dy * dy, 100.0f) << ultimo[2] << " " << ultimo[3];
    EXPECT_EQ(ultimo[7], "1"); // physical state: standing
    EXPECT_EQ(ultimo[8], "2"); // posture: on its feet
    EXPECT_EQ(ultimo[9], "0"); // activity: on foot
    EXPECT_TRUE(paseo.IsActivo());
    const std::vector<std::string> fin = Primera(l, "FIN");
    ASSERT_EQ(fin.size(), 10u);
    EXPECT_EQ(fin[8], std::to_string(PathTool::SIGUIENDO));
}

TEST_F(PaseoPuertoDesarrollo, ElPaseoEnteroLlegaAlMuelleBajo) {
    // Round the warehouse on foot, crouched under the gantry, swimming the basin, up the stairs'
    // transfer and running on to the lower quay.
    const std::vector<std::string> l = Camina("COMANDO PASEO_MEDIO PASEO_FIN CORRER", 3000);
    std::vector<std::vector<std::string>> caminos, paseos;
    for (const std::string& linea : l) {
        if (linea.rfind("CAMINO ", 0) == 0) caminos.push_back(Palabras(linea));
        if (linea.rfind("PASEO ", 0) == 0) paseos.push_back(Palabras(linea));
    }
    ASSERT_EQ(caminos.size(), 2u);
    for (const auto& c : caminos) {
        ASSERT_EQ(c.size(), 8u);
        EXPECT_EQ(c[4], "1") << c[3];
    }
    const std::string tiposFin = "," + caminos[1][6] + ",";
    EXPECT_NE(tiposFin.find(",1,"), std::string::npos) << caminos[1][6];
    EXPECT_EQ(caminos[0][6].find('1'), std::string::npos) << caminos[0][6];

    // The crouch-only polygon under the gantry.
    int32_t grua = -1;
    const Sector* sector = mundo.tablaSectores->GetSector(0);
    for (int32_t i = 0; i < sector->GetNumPoligonos1(); ++i)
        if (sector->GetPoligono(i)->flags & PoligonoSuelo::kSoloAgachado) grua = sector->GetPoligono(i)->GetIndice();
    ASSERT_GE(grua, 0);

    // The phases in their order, each seen on some tick: (physical state, animation).
    const struct {
        const char* fisico;
        std::vector<std::string> animaciones;
    } fases[] = {{"1", {"ANDAR"}}, {"11", {"ARRASTRARSE"}}, {"5", {"NADAR", "NADAR_LENTO"}}, {"1", {"CORRER"}}};
    size_t fase = 0, enGrua = 0, saltos = 0;
    bool levantadoTrasGrua = false;
    for (size_t i = 0; i < paseos.size(); ++i) {
        const auto& p = paseos[i];
        ASSERT_EQ(p.size(), 11u);
        if (fase < std::size(fases) && p[7] == fases[fase].fisico &&
            std::find(fases[fase].animaciones.begin(), fases[fase].animaciones.end(), p[10]) !=
                fases[fase].animaciones.end())
            ++fase;
        // Crouched all the way under the gantry, and on its feet again past it.
        if (p[6] == std::to_string(grua)) {
            ++enGrua;
            EXPECT_EQ(p[7], "11") << "tick " << p[1];
        } else if (enGrua && p[7] == "1") {
            levantadoTrasGrua = true;
        }
        if (i > 0) {
            const auto& q = paseos[i - 1];
            EXPECT_EQ(std::stoi(p[1]), std::stoi(q[1]) + 1);
            if (std::hypot(std::stof(p[2]) - std::stof(q[2]), std::stof(p[3]) - std::stof(q[3])) > 50.0f) ++saltos;
        }
    }
    EXPECT_EQ(fase, std::size(fases));
    EXPECT_GT(enGrua, 10u);
    EXPECT_TRUE(levantadoTrasGrua);
    EXPECT_EQ(saltos, 1u);

    // At the end place, arrived, nothing left.
    const Transfer* fin = mundo.gestoresMapa->bancoPosiciones->FindTransfer("PASEO_FIN");
    ASSERT_NE(fin, nullptr);
    const std::vector<std::string> f = Primera(l, "FIN");
    ASSERT_EQ(f.size(), 10u);
    const PosMundo& destino = fin->GetPosicion();
    EXPECT_LT(std::hypot(std::stof(f[3]) - destino.x, std::stof(f[4]) - destino.y), 2.0f) << f[3] << " " << f[4];
    EXPECT_EQ(f[8], std::to_string(PathTool::LLEGADO));
    EXPECT_EQ(f[9], "0");
    EXPECT_FALSE(paseo.IsActivo());
}

// The distance from a point to the line of an edge.
float DistanciaALineaArista(const AristaPoligono* e, float x, float y) {
    const float largo = std::hypot(e->dx, e->dy);
    return std::fabs((x - e->v0->x) * e->dy - (y - e->v0->y) * e->dx) / largo;
}

TEST_F(PaseoPuertoDesarrollo, DelMuelleSeTiraDeCabezaYSaleEnLaRampa) {
    // From the quay to the stair head: on foot to the basin's near slipway, headfirst into the water
    // at its edge, swimming across, up on its feet on the far slipway and walking on.
    std::string error;
    ASSERT_TRUE(paseo.Configura(Palabras("COMANDO PASEO_MEDIO"), error)) << error;
    struct Muestra {
        float x, y;
        const PoligonoSuelo* poligono;
        int32_t estadoPeaton, fisico, postura;
    };
    std::vector<Muestra> ticks;
    for (int32_t i = 0; i < 1000 && (i == 0 || paseo.IsActivo()); ++i) {
        Tick();
        const Bicho* c = BuscaBicho("COMANDO");
        ASSERT_NE(c, nullptr);
        const auto* m = dynamic_cast<const MotorPeaton*>(c->motor);
        ASSERT_NE(m, nullptr);
        ticks.push_back({c->pos[0], c->pos[1], c->poligono, m->estadoPeaton, m->estadoFisico, m->postura});
    }
    ASSERT_FALSE(paseo.IsActivo());
    EXPECT_EQ(paseo.GetEstado(), PathTool::LLEGADO);

    // The motor's phases in their order, each seen on some tick.
    const PoligonoSuelo* rampa = nullptr;
    const auto suelo = [](const Muestra& t) { return t.poligono ? int32_t(t.poligono->tipoSuelo) : -1; };
    const struct {
        const char* fase;
        bool (*es)(const Muestra&, int32_t suelo, const PoligonoSuelo* rampa);
    } fases[] = {
        {"on foot on the quay",
         [](const Muestra& t, int32_t s, const PoligonoSuelo*) { return t.fisico == 1 && s == 0; }},
        {"on foot on the near slipway",
         [](const Muestra& t, int32_t s, const PoligonoSuelo*) { return t.fisico == 1 && s == 3; }},
        {"headfirst dive", [](const Muestra& t, int32_t, const PoligonoSuelo*) { return t.estadoPeaton == 126; }},
        {"swimming in the basin",
         [](const Muestra& t, int32_t s, const PoligonoSuelo*) {
             return t.fisico == 5 && t.estadoPeaton != 126 && s == 2;
         }},
        {"standing on the far slipway",
         [](const Muestra& t, int32_t s, const PoligonoSuelo* r) {
             return t.fisico == 1 && t.postura == 2 && s == 3 && t.poligono != r;
         }},
    };
    size_t fase = 0, salto = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const Muestra& t = ticks[i];
        if (fase < std::size(fases) && fases[fase].es(t, suelo(t), rampa)) {
            if (fase == 1) rampa = t.poligono;
            if (fase == 2) salto = i;
            ++fase;
        }
        // Never standing in the water, never swimming on dry ground.
        EXPECT_FALSE(t.fisico == 1 && suelo(t) == 2) << "tick " << i;
        EXPECT_FALSE(t.fisico == 5 && suelo(t) == 0) << "tick " << i;
    }
    ASSERT_EQ(fase, std::size(fases)) << "not seen: " << fases[std::min(fase, std::size(fases) - 1)].fase;

    // The dive leaves from 25 short of the water's edge on the slipway and lands 25 beyond it, in the
    // water, straight across the edge.
    ASSERT_GT(salto, 0u);
    const Muestra& despegue = ticks[salto - 1];
    ASSERT_EQ(despegue.poligono, rampa);
    const AristaPoligono* orilla = nullptr;
    for (int32_t k = 0; k < rampa->GetNumAristas(); ++k)
        if (rampa->GetArista(k)->vecino && rampa->GetArista(k)->vecino->tipoSuelo == 2) orilla = rampa->GetArista(k);
    ASSERT_NE(orilla, nullptr);
    size_t nado = salto;
    while (nado < ticks.size() && ticks[nado].estadoPeaton == 126) ++nado;
    ASSERT_LT(nado, ticks.size());
    const Muestra& caida = ticks[nado - 1];
    EXPECT_EQ(caida.poligono, orilla->vecino);
    EXPECT_NEAR(DistanciaALineaArista(orilla, despegue.x, despegue.y), 25.0f, 0.01f);
    EXPECT_NEAR(DistanciaALineaArista(orilla, caida.x, caida.y), 25.0f, 0.01f);
    EXPECT_NEAR(std::hypot(caida.x - despegue.x, caida.y - despegue.y), 50.0f, 0.01f);

    // On its feet where it enters the end place's floor: the stair head is the source of the stairs'
    // automatic transfer, so the way ends at its west edge (x 1100), short of the place inside it.
    const Transfer* fin = mundo.gestoresMapa->bancoPosiciones->FindTransfer("PASEO_MEDIO");
    ASSERT_NE(fin, nullptr);
    ASSERT_NE(fin->GetPosicion().poligono, nullptr);
    EXPECT_NE(fin->GetPosicion().poligono->flags & GestorAutoTransfers::kFlagPoligono, 0u);
    EXPECT_EQ(ticks.back().poligono, fin->GetPosicion().poligono);
    EXPECT_NEAR(ticks.back().x, 1100.0f, 1.0f);
    EXPECT_GT(std::hypot(ticks.back().x - fin->GetPosicion().x, ticks.back().y - fin->GetPosicion().y), 15.0f);
    EXPECT_EQ(ticks.back().fisico, 1);
}

TEST_F(PaseoPuertoDesarrollo, DosPaseosIgualesDanLasMismasLineas) {
    const std::vector<std::string> a = Camina("COMANDO PASEO_MEDIO PASEO_FIN CORRER", 40);
    ASSERT_FALSE(a.empty());
    Recarga();
    EXPECT_EQ(Camina("COMANDO PASEO_MEDIO PASEO_FIN CORRER", 40), a);
}

TEST_F(PaseoPuertoDesarrollo, UnPaseoGrabadoACaminoSeCargaYSigue) {
    // Saved mid-leg, read back into a walk without its tool: it saves the same bytes and its
    // commando goes on along the leg.
    std::string error;
    ASSERT_TRUE(paseo.Configura(Palabras("COMANDO PASEO_MEDIO PASEO_FIN CORRER"), error)) << error;
    for (int32_t i = 0; i < 30; ++i) Tick();
    ASSERT_TRUE(paseo.IsActivo());
    StreamBytes a;
    ASSERT_EQ(paseo.Serializa(1, &a), 0);
    paseo.Reinicia();
    ASSERT_FALSE(paseo.HayPaseo());
    a.pos = 0;
    ASSERT_EQ(paseo.Serializa(0, &a), 0);
    EXPECT_EQ(a.GetRestante(), 0);
    EXPECT_EQ(paseo.GetRestantes(), 2u);
    StreamBytes b;
    ASSERT_EQ(paseo.Serializa(1, &b), 0);
    EXPECT_EQ(b.datos, a.datos);
    const Bicho* c = BuscaBicho("COMANDO");
    ASSERT_NE(c, nullptr);
    const float x = c->pos[0], y = c->pos[1];
    for (int32_t i = 0; i < 10; ++i) Tick();
    EXPECT_TRUE(paseo.IsActivo());
    EXPECT_GT(std::hypot(c->pos[0] - x, c->pos[1] - y), 10.0f);
    // Past the saved leg's end it steps on to the next legs and arrives at the end place.
    for (int32_t i = 0; i < 3000 && paseo.IsActivo(); ++i) Tick();
    EXPECT_FALSE(paseo.IsActivo());
    EXPECT_EQ(paseo.GetEstado(), PathTool::LLEGADO);
    EXPECT_EQ(paseo.GetRestantes(), 0u);
}

TEST_F(PaseoPuertoDesarrollo, UnTokenOLugarMaloNoDaPaseo) {
    // An entity that is not there, one without a pedestrian motor, a place not in the bank.
    for (const char* palabras : {"NADIE PASEO_FIN", "CAMION1 PASEO_FIN", "COMANDO PASEO_MEDIO NO_HAY"}) {
        testing::internal::CaptureStderr();
        const std::vector<std::string> l = Camina(palabras, 3);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(l.empty()) << palabras;
        EXPECT_FALSE(paseo.IsActivo());
        const std::string nombrado = Palabras(palabras)[error.find("NO_HAY") != std::string::npos ? 2 : 0];
        EXPECT_NE(error.find(nombrado), std::string::npos) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }
}

// A saved walk: token, place count, each place and its run byte, then the path tool.
std::vector<uint8_t> Parte(const std::string& token, uint32_t n, const std::vector<std::string>& lugares,
                           uint8_t corriendo) {
    StreamBytes s;
    auto nombre = [&](const std::string& t) {
        uint32_t l = uint32_t(t.size());
        s.SerializaUint32(1, l);
        s.Serializa(1, const_cast<char*>(t.data()), int32_t(l));
    };
    nombre(token);
    s.SerializaUint32(1, n);
    for (const std::string& l : lugares) {
        nombre(l);
        s.SerializaUint8(1, corriendo);
    }
    uint8_t toolListo = 0;
    s.SerializaUint8(1, toolListo);
    return s.datos;
}

TEST_F(PaseoPuertoDesarrollo, UnaParteDeCaminoMalaSeRechaza) {
    const struct {
        const char* caso;
        std::vector<uint8_t> bytes;
    } casos[] = {
        {"token vacio", Parte("", 1, {"PASEO_FIN"}, 0)},
        {"token largo", Parte(std::string(40, 'A'), 1, {"PASEO_FIN"}, 0)},
        {"sin lugares", Parte("COMANDO", 0, {}, 0)},
        {"demasiados lugares", Parte("COMANDO", 65, {"PASEO_FIN"}, 0)},
        {"mas lugares que bytes", Parte("COMANDO", 40, {"PASEO_FIN"}, 0)},
        {"correr no es 0 ni 1", Parte("COMANDO", 1, {"PASEO_FIN"}, 2)},
        {"entidad que no esta", Parte("NADIE", 1, {"PASEO_FIN"}, 0)},
        {"lugar que no esta", Parte("COMANDO", 1, {"NO_HAY"}, 0)},
        {"cortada", std::vector<uint8_t>{7, 0, 0, 0, 'C', 'O'}},
    };
    for (const auto& c : casos) {
        StreamBytes s;
        s.datos = c.bytes;
        EXPECT_NE(paseo.Serializa(0, &s), 0) << c.caso;
        EXPECT_TRUE(s.HayError()) << c.caso;
        EXPECT_FALSE(paseo.IsActivo()) << c.caso;
        EXPECT_FALSE(paseo.HayPaseo()) << c.caso;
    }
    // Without a walk there is nothing to save.
    StreamBytes s;
    EXPECT_NE(paseo.Serializa(1, &s), 0);
}

} // namespace
