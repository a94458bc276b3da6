// The tank behaviour: the turret by keys and by message, recentring, aiming and firing with the
// shortest range and the shot countdown, the amphibious tank's water look and the saved block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporTanque.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/Opciones.h"
#include "utils/TextoSinCaso.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using GE = GestorEstadosVehiculo;

uint32_t GradosT(double g) { return uint32_t(int64_t(g * 4294967296.0 / 360.0)); }

// A tank model with the turret and the six wheels a side, or with none of them.
class ModeloTanqueT : public ModeloAnimacion {
public:
    int32_t FindHueso(const char* n) const override {
        static const char* const kNodos[] = {"torreta",     "rueda_drh01", "rueda_drh02", "rueda_drh03", "rueda_drh04",
                                             "rueda_drh05", "rueda_drh06", "rueda_izq01", "rueda_izq02", "rueda_izq03",
                                             "rueda_izq04", "rueda_izq05", "rueda_izq06"};
        for (int32_t i = 0; completo && i < 13; i++)
            if (IgualTextoSinCaso(n, kNodos[i])) return i;
        return -1;
    }
    int32_t FindHuesoNombre(const char*) const override { return -1; }
    int32_t FindMaterial(const char*) const override { return -1; }
    int32_t GetNumMateriales() const override { return 0; }
    int32_t FindAnimacion(const char*) const override { return -1; }
    int32_t GetNumAnimaciones() const override { return 0; }
    int32_t GetNumFrames(int32_t) const override { return 0; }
    void SetCiclica(int32_t, bool) override {}
    void SetSiguiente(int32_t, int32_t) override {}
    bool completo = true;
};

class FuenteTanqueT : public FuenteModelos {
public:
    ModeloAnimacion* GetDatos(const char*, bool) override { return &modelo; }
    ModeloTanqueT modelo;
};

// The test animator wearing a representation of the test model.
class AnimadorTanqueT : public Animador {
public:
    void Usa(Representacion* r) { representacion = r; }
};

class Tanques : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&vehiculo, &artillero});
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{2, 0, 8}}), 0);
        tierra = tabla.GetSector(0)->GetPoligono(0);
        agua = tabla.GetSector(0)->GetPoligono(1);
        agua->tipoSuelo = 2;
        fuenteAnterior = GetFuenteModelos();
        SetFuenteModelos(&fuente);
        const NodoMsb* r = Nodo(".REPRESENTACIONES ( [ .FIGRAF \"T.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 ] )");
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(representacion.LeeDocumento(nullptr, "T.ANI", r), 0);
        animador.Usa(&representacion);
        vehiculo.animador = &animador;
        vehiculo.habitaculo = &hab;
        vehiculo.motor = &motor;
        vehiculo.poligono = tierra;
        vehiculo.volumen = &volumen;
        volumen.altura = 70;
        vehiculo.bando = BANDO_ALIADO;
        hab.cargado = 1;
        hab.dueno = &vehiculo;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
        artillero.bandoOriginal = artillero.bando = BANDO_ALEMAN;
    }
    void TearDown() override {
        c.reset();
        mundo.gestorEscenarios = nullptr;
        vehiculo.animador = nullptr;
        animador.Usa(nullptr);
        representacion.Libera();
        SetFuenteModelos(fuenteAnterior);
        vehiculo.habitaculo = nullptr;
        vehiculo.motor = nullptr;
        vehiculo.volumen = nullptr;
        vehiculo.poligono = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    const NodoMsb* Descripcion(const std::string& anim, const std::string& extra = "") {
        return Nodo(".VEL [ .NORMAL 3 .RAPIDA 5 .SUPER_RAPIDA 5 .GIRO 3 ] .TIPO_RECEPCION_IMPACTO ENERGIA "
                    ".RECEPTOR_IMPACTOS [ .BLINDAJE 0 ] .TORRETA [ .GIROVEL 10 .GIROACEL 10 .XYZ ( 0 0 40 ) ] "
                    ".GESTOR_ESTADOS [ .TIPO TANQUE .FLI_LOGICO VVEH .FLI_ST_ARRANCAR TKAR .FLI_ST_RALENTI TKPD "
                    ".FLI_ST_MOVIENDOSE TKMO .FLI_ST_MOVIENDOSERAPIDO TKMO .FLI_ST_APAGANDO TKPN "
                    ".FLI_ST_EXTRA_GIRATORRETA TORR .FLI_ST_EXTRA_INCLINACANION MEC1 ] .GESTOR_ANIMACIONES [ " +
                    anim + " ] .GESTOR_PASAJEROS [ .TIPO TANQUE ] .TICKS_NUEVO_DISPARO 30 " + extra);
    }
    void Crea(const std::string& anim = ".TIPO TANQUE_ANFIBIO .MODO RAILES", const std::string& extra = "") {
        c = std::make_unique<ComporTanque>();
        ASSERT_EQ(c->Init(const_cast<NodoMsb*>(Descripcion(anim, extra))), 0);
        ASSERT_EQ(c->SetBicho(&vehiculo), 0);
        vehiculo.compor = c.get();
        c->PostInit();
    }
    void Sienta(Bicho* b, int32_t plaza, bool conduce) {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = b, o->numPlaza = plaza, o->plaza = &hab.plazas[size_t(plaza)];
        hab.plazas[size_t(plaza)].ocupada = 1;
        hab.plazas[size_t(plaza)].conduciendo = conduce ? 1 : 0;
        hab.plazas[size_t(plaza)].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) c->Update();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    TablaSectores tabla;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    Bicho vehiculo{"TANQUE1"};
    Bicho artillero{"SOLDADO1"};
    Bicho enemigo{"SOLDADO2"};
    Motor motor;
    FuenteTanqueT fuente;
    FuenteModelos* fuenteAnterior = nullptr;
    Representacion representacion;
    AnimadorTanqueT animador;
    VolColision volumen;
    Poligono contornoCasco;
    Habitaculo hab;
    GestorEscenarios escenarios;
    std::unique_ptr<ComporTanque> c;
};

std::unique_ptr<StreamGrabacionLectura> LeeTanque(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

} // namespace

TEST_F(Tanques, UnTanqueDeTipoDesconocidoNoSeCrea) {
    // Its animation block would be refused on load, so the description is refused up front.
    const struct {
        const char* anim;
        int esperado;
    } casos[] = {{"", 1}, {".TIPO CARRO_DE_BUEYES .MODO RAILES", 1}, {".TIPO TANQUE_PANZER .MODO RAILES", 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.anim);
        ComporTanque t;
        EXPECT_EQ(t.Init(const_cast<NodoMsb*>(Descripcion(k.anim))), k.esperado);
    }
}

TEST_F(Tanques, UnModeloSinTorretaNiRuedasNoSeEngancha) {
    // With every node both kinds attach; without them neither does (the amphibious tank looks up
    // only the wheels).
    for (bool completo : {true, false})
        for (const char* anim : {".TIPO TANQUE_PANZER .MODO RAILES", ".TIPO TANQUE_ANFIBIO .MODO RAILES"}) {
            SCOPED_TRACE(anim);
            SCOPED_TRACE(completo);
            fuente.modelo.completo = completo;
            ComporTanque t;
            ASSERT_EQ(t.Init(const_cast<NodoMsb*>(Descripcion(anim))), 0);
            EXPECT_EQ(t.SetBicho(&vehiculo), completo ? 0 : 1);
            t.QuitaBicho();
        }
    fuente.modelo.completo = true;
}

TEST_F(Tanques, TeclasDeTorretaSoloGiranLaTorreta) {
    Crea();
    const int32_t antes = c->estados.GetEstado();
    // Byte 4 with byte 0: the turret turns toward larger angles; the hull gets no command.
    const uint8_t torreta[7] = {1, 0, 0, 0, 1, 0, 0};
    c->Mensaje(ComporTanque::EV_TECLAS, reinterpret_cast<intptr_t>(torreta));
    EXPECT_EQ(c->torreta.GetModo(), ControlGiro::LIBRE);
    EXPECT_EQ(motor.flagsDirectos, 0);
    EXPECT_EQ(c->estados.GetEstado(), antes);
    EXPECT_EQ(c->cuentaCentrado, ComporTanque::kCuentaCentrado);
    // Byte 0 alone turns the hull on the spot.
    const uint8_t casco[7] = {1, 0, 0, 0, 0, 0, 0};
    c->Mensaje(ComporTanque::EV_TECLAS, reinterpret_cast<intptr_t>(casco));
    EXPECT_EQ(motor.flagsDirectos, 4);
    EXPECT_EQ(c->peticion, 1);
}

TEST_F(Tanques, TorretaVuelveAlFrenteTrasLaCuentaSalvoConConductorEnemigo) {
    for (bool enemigoConduce : {false, true}) {
        Crea();
        hab.ocupantes.clear();
        for (auto& p : hab.plazas) p.ocupada = p.conduciendo = 0, p.ocupante = nullptr;
        if (enemigoConduce) {
            enemigo.bandoOriginal = BANDO_ALEMAN;
            Sienta(&enemigo, 0, true);
        }
        const uint32_t noventa = GradosT(90);
        c->Mensaje(ComporTanque::EV_GIRA_TORRETA, reinterpret_cast<intptr_t>(&noventa));
        Ticks(40);
        ASSERT_EQ(c->torreta.GetModo(), ControlGiro::PARADO);
        ASSERT_NEAR(double(c->torreta.GetAngulo()) * 360.0 / 4294967296.0, 90.0, 1.5);
        Ticks(ComporTanque::kCuentaCentrado - 41);
        EXPECT_EQ(c->torreta.GetModo(), ControlGiro::PARADO) << enemigoConduce;
        Ticks(1);
        EXPECT_EQ(c->torreta.GetModo(), enemigoConduce ? ControlGiro::PARADO : ControlGiro::A_OBJETIVO)
            << enemigoConduce;
        // Message 15 turns it back whoever drives.
        c->Mensaje(ComporTanque::EV_CENTRA_TORRETA, 0);
        Ticks(60);
        EXPECT_LT(c->torreta.GetAngulo() < 0x80000000u ? c->torreta.GetAngulo() : 0u - c->torreta.GetAngulo(),
                  ComporTanque::kUnGrado * 2);
    }
}

TEST_F(Tanques, ObjetivoCercanoSoloSiLaTorretaYaApunta) {
    Crea();
    Sienta(&artillero, 1, false);
    ASSERT_GT(GetTablaDificultad1(0), 10.0f);
    // Inside the hull polygon, 7 away at 45 degrees: the turret must turn first, and then the
    // target is nearer than the shortest range.
    const float p[3] = {5, 5, 0};
    c->Mensaje(ComporTanque::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(c->apuntando, 1);
    Ticks(20);
    EXPECT_EQ(c->apuntando, 0);
    EXPECT_EQ(c->cuentaDisparo, 0);
    // Now pointing at it: fired at once, and not again until the countdown is over.
    c->Mensaje(ComporTanque::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(c->cuentaDisparo, 30);
    c->Mensaje(ComporTanque::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(c->cuentaDisparo, 30);
    Ticks(30);
    EXPECT_EQ(c->cuentaDisparo, 0);
    c->Mensaje(ComporTanque::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(c->cuentaDisparo, 30);
    // Without anybody aboard nothing is aimed at.
    hab.ocupantes.clear();
    hab.plazas[1].ocupante = nullptr, hab.plazas[1].ocupada = 0;
    c->apuntando = 0;
    c->Mensaje(ComporTanque::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
    EXPECT_EQ(c->apuntando, 0);
}

// A point under the hull's outline, turned with the hull, is never aimed at.
TEST_F(Tanques, NoApuntaBajoElContornoDelCasco) {
    const Vertice2D contorno[4] = {{-60, -30}, {-60, 30}, {60, 30}, {60, -30}};
    ASSERT_EQ(contornoCasco.SetContorno(70, 4, contorno), 0);
    vehiculo.volumen = &contornoCasco;
    vehiculo.angulo = GradosT(90);
    Crea(".TIPO TANQUE_PANZER .MODO RAILES");
    Sienta(&artillero, 1, false);
    struct Caso {
        float x, y;
        bool apunta;
    };
    // Facing +y the hull runs 60 along y and 30 across; the points off it lie aside, where the turret
    // must turn first.
    const Caso casos[] = {{0, 50, false}, {-25, -55, false}, {50, 0, true}, {-80, 10, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.x << " " << k.y);
        c->apuntando = 0;
        const float p[3] = {k.x, k.y, 0};
        c->Mensaje(ComporTanque::EV_APUNTA_PUNTO, reinterpret_cast<intptr_t>(p));
        EXPECT_EQ(c->apuntando, k.apunta ? 1 : 0);
        EXPECT_EQ(c->cuentaDisparo, 0);
    }
}

TEST_F(Tanques, AnfibioEnAguaBajaLaColisionYLaRecupera) {
    Crea(".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES");
    ASSERT_TRUE(c->IsAnfibio());
    // An amphibious tank does not aim or turn its turret by message.
    const uint32_t noventa = GradosT(90);
    c->Mensaje(ComporTanque::EV_GIRA_TORRETA, reinterpret_cast<intptr_t>(&noventa));
    EXPECT_EQ(c->torreta.GetModo(), ControlGiro::PARADO);
    vehiculo.poligono = agua;
    Ticks(1);
    EXPECT_FLOAT_EQ(volumen.altura, ComporTanque::kAlturaColisionAgua);
    EXPECT_EQ(c->tanque->enAgua, 1);
    EXPECT_EQ(c->miradaAgua, 1);
    // Standing still in water it rocks.
    Ticks(1);
    EXPECT_EQ(c->tanque->estadoBalanceo, 1);
    vehiculo.poligono = tierra;
    Ticks(1);
    EXPECT_FLOAT_EQ(volumen.altura, 70.0f);
    EXPECT_EQ(c->tanque->enAgua, 0);
    EXPECT_EQ(c->miradaAgua, 0);
}

// The hull rocks on the water only at the top quality preset; at a lower one it stays level.
TEST_F(Tanques, BalanceoSoloConLaCalidadAlta) {
    Opciones* const antes = g_Opciones;
    for (const int32_t nivel : {0, 1, 2}) {
        SCOPED_TRACE(nivel);
        Opciones opciones;
        opciones.nivel = nivel;
        g_Opciones = &opciones;
        Crea(".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES");
        vehiculo.poligono = agua;
        Ticks(3);
        EXPECT_EQ(c->tanque->enAgua, 1);
        EXPECT_EQ(c->tanque->estadoBalanceo, nivel == 2 ? 1 : 0);
        vehiculo.poligono = tierra;
        Ticks(1);
        c.reset();
        vehiculo.compor = nullptr;
        volumen.altura = 70;
    }
    g_Opciones = antes;
}

TEST_F(Tanques, GuardaCargaYGuardaLosMismosBytes) {
    Crea(".TIPO TANQUE_ANFIBIO .MODO RAILES",
         ".POSICIONES_PARTICULAS_L_AVANZAR ( ( 1 2 3 ) ) .POSICIONES_PARTICULAS_L_RETROCEDER ( ( 4 5 6 ) )");
    ASSERT_EQ(c->puntosIzq.size(), 6u);
    const uint32_t noventa = GradosT(90);
    c->Mensaje(ComporTanque::EV_GIRA_TORRETA, reinterpret_cast<intptr_t>(&noventa));
    Ticks(3);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    ComporTanque otro;
    ASSERT_EQ(otro.Serializa(0, LeeTanque(a).get()), 0);
    EXPECT_EQ(otro.GetBicho(), &vehiculo);
    EXPECT_EQ(otro.torreta.GetAngulo(), c->torreta.GetAngulo());
    EXPECT_EQ(otro.cuentaCentrado, c->cuentaCentrado);
    EXPECT_EQ(otro.ticksNuevoDisparo, 30);
    EXPECT_EQ(otro.puntosIzq, c->puntosIzq);
    ASSERT_NE(otro.tanque, nullptr);
    EXPECT_EQ(otro.tanque->torreta, &otro.torreta);
    // Saved turning: the loaded tank's record shows its own turret, which goes on turning with its
    // sound on, as drivers reading the record need.
    EXPECT_EQ(otro.datos.GetRepresentacion(), &otro.torreta);
    EXPECT_EQ(otro.datos.GetObjeto(), &otro.canion);
    EXPECT_EQ(c->sonidoTorreta, 1);
    EXPECT_EQ(otro.sonidoTorreta, 1);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    otro.QuitaBicho();

    // A closing tag that is not the block's fails the load.
    std::vector<uint8_t> malo = a;
    malo.back() = 'X';
    ComporTanque roto;
    EXPECT_EQ(roto.Serializa(0, LeeTanque(malo).get()), 1);
}

namespace {

class MotorEstelaT : public Motor {
public:
    const float* GetVectorVelocidad() override { return vel; }
    void GetAnguloA(uint32_t* g) override {
        if (g) *g = giroTick;
    }
    float GetVelocidad() override { return std::sqrt(vel[0] * vel[0] + vel[1] * vel[1]); }
    float vel[3] = {};
    uint32_t giroTick = 0;
};

} // namespace

// The test world has no scenes, so no emitter is made: the wake's pattern shows in its backward flag.
TEST_F(Tanques, EstelaSoloEnAguaYAdelanteAlGirarSobreSiMismo) {
    Crea(".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES",
         ".POSICIONES_PARTICULAS_L_AVANZAR ( ( 1 2 3 ) ) .POSICIONES_PARTICULAS_L_RETROCEDER ( ( 4 5 6 ) ) "
         ".POSICIONES_PARTICULAS_R_AVANZAR ( ( 1 -2 3 ) ) .POSICIONES_PARTICULAS_R_RETROCEDER ( ( 4 -5 6 ) )");
    MotorEstelaT m;
    vehiculo.motor = &m;
    vehiculo.angulo = GradosT(90);
    // Moving against its heading on land: no wake, the pattern untouched.
    m.vel[1] = -2;
    Ticks(1);
    EXPECT_EQ(c->estelaAtras, 0);
    // On water: backward...
    vehiculo.poligono = agua;
    Ticks(1);
    EXPECT_EQ(c->estelaAtras, 1);
    // ...and turning on the spot, the forward pattern whatever the heading.
    m.vel[1] = 0;
    m.giroTick = GradosT(3);
    Ticks(1);
    EXPECT_EQ(c->estelaAtras, 0);
    EXPECT_EQ(c->estela, nullptr);
    vehiculo.motor = &motor;
}

// With a scene the wake's emitter is made, its volume the quadrilateral behind and beside the hull,
// 1 high; off the water it dies out.
TEST_F(Tanques, EstelaConEscenaTomaElCuadrilateroDelCasco) {
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    mundo.gestorEscenarios = &escenarios;
    Crea(".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES",
         ".POSICIONES_PARTICULAS_L_AVANZAR ( ( -50 20 0 ) ) .POSICIONES_PARTICULAS_L_RETROCEDER ( ( 50 20 0 ) ) "
         ".POSICIONES_PARTICULAS_R_AVANZAR ( ( -50 -20 0 ) ) .POSICIONES_PARTICULAS_R_RETROCEDER ( ( 50 -20 0 ) )");
    MotorEstelaT m;
    vehiculo.motor = &m;
    vehiculo.poligono = agua;
    m.vel[0] = 2;
    Ticks(1);
    ASSERT_NE(c->estela, nullptr);
    const GEVolumenObjeto* v = c->estela->GetVolumen();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetTipo(), GEVolumenObjeto::TIPO_POLIGONO);
    ASSERT_EQ(v->numVertices, 4);
    const float esquinas[4][2] = {{-200, -100}, {90, -40}, {90, 40}, {-200, 100}};
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(v->vertices[i].x, esquinas[i][0]) << i;
        EXPECT_FLOAT_EQ(v->vertices[i].y, esquinas[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(v->GetAlturaEn(0, 0), 1.0f);
    // Stopped, the wake is switched off and its particles die out.
    m.vel[0] = 0;
    for (int i = 0; i < 2000 && c->estela; i++) Ticks(1);
    EXPECT_EQ(c->estela, nullptr);
    vehiculo.motor = &motor;
}
