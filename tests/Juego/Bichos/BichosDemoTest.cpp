// The demo mission's entity descriptions: each loads, the lorry seats the soldier, and every one
// saves, loads and saves again to the same bytes.
#include "comun/JuegoInstalado.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/MisionSoldados.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/ComporCamion.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "Juego/Sonidos/GestorSndFis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class BichosDemo : public PruebaNodosMsb {
protected:
    // The 2D animators' animations, which no earlier test may have loaded.
    JuegoInstalado juego;
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        PruebaNodosMsb::SetUp();
        // The medkit's glint reads its animation from the installed data.
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The door preloads its sounds.
        mundo.gestorSndFis = &sonidos;
        mundo.nombresEscenarios = {"PUERTO1", "PUERTO2"};
        // The movement managers take their path tools from the live table.
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The wheeled vehicles find their wheels in the models the game loads, in the scenarios'
        // scenes.
        ASSERT_EQ(InitGraficosAnimacion(), 0);
        escenarios.escenarios = std::make_unique<Escenario[]>(2);
        escenarios.numEscenarios = 2;
        for (int i = 0; i < 2; ++i) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
            e.nombre = mundo.nombresEscenarios[size_t(i)];
        }
        mundo.gestorEscenarios = &escenarios;
        std::string texto = TextoMisionDemo();
        NodoMsb* raiz = Nodo(texto.c_str());
        ASSERT_NE(raiz, nullptr);
        NodoMsb* mision = raiz->FindTag("MUNDO");
        ASSERT_NE(mision, nullptr);
        lista = mision->FindTag("BICHOS");
        ASSERT_NE(lista, nullptr);
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            bichos.push_back(std::make_unique<Bicho>());
            ASSERT_EQ(bichos.back()->Load(lista->GetElemento(i)), 0) << i;
            mundo.AddBicho(bichos.back().get());
        }
        mundo.AplicaColas();
    }
    void TearDown() override {
        // The nested entities (the commando's knife) were made by the loads and belong to the world.
        std::vector<std::unique_ptr<Bicho>> anidados;
        for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n; n = mundo.bichos.miembros.GetSiguiente(n)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
            bool propio = false;
            for (auto& p : bichos) propio = propio || p.get() == b;
            if (!propio) anidados.emplace_back(b);
        }
        for (auto& b : bichos) b->ReleaseSiCargado();
        for (auto& b : anidados) b->ReleaseSiCargado();
        VaciaBichos(mundo);
        mundo.AplicaColas();
        anidados.clear();
        // The quay's lamp made its light in this never-loaded world.
        mundo.BorraLuces();
        mundo.gestorSndFis = nullptr;
        PathTool::LiberaTabla();
        mundo.gestorEscenarios = nullptr;
        LiberaGraficosAnimacion();
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    Bicho* Busca(const char* token) { return mundo.FindBicho(token); }

    GestorSndFis sonidos;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    NodoMsb* lista = nullptr;
    std::vector<std::unique_ptr<Bicho>> bichos;
};

} // namespace

TEST_F(BichosDemo, CarganComoSeDescriben) {
    // With the quay's lamp and its lever, pistol, magazine, the searchlight, the yard's jeep and tank, the
    // barracks yard's three soldiers, the harbour's inflatable and motor boats, patrol boat and barge,
    // the quay's door into the warehouse, the quay's ladder, the smoke pots beside the grenades, the
    // quay's foxhole, and the quay's lift, bench and crate seat, the harbour radio, the two
    // telephones, the beacon, the quay's gun, the dog food and sleeping pills beside the stacks, and
    // the scripted plane and the quay's helm, the yard's barrel and crate, and the yard's harbour worker;
    // SOLDADO4, SOLDADO5, the packet of tobacco before him, the bed CAMA1 (its sleeper inside it) and
    // the sniper FRANCOTIRADOR1, the yard's stack of crates to hide in, and the pen's invader INVASOR1;
    // the squad's second member ESPIA and the hut's door PU_CASETA.
    ASSERT_EQ(bichos.size(), 54u);
    // The jeep's motor has both warning zones and both edge pairs, so it warns walkers in its way.
    Bicho* jeep = Busca("JEEP1");
    ASSERT_NE(jeep, nullptr);
    ASSERT_NE(jeep->motor, nullptr);
    ASSERT_NE(jeep->motor->zonasAviso, nullptr);
    EXPECT_EQ(jeep->motor->zonasAviso->cargado, 1);
    ASSERT_NE(Busca("PEATON1"), nullptr);
    EXPECT_EQ(Busca("PEATON1")->tipoColision, 4u); // PEATON: a walker the warnings reach
    // Hidden until it appears; the helm offers its sabotage.
    ASSERT_NE(Busca("AVION1"), nullptr);
    EXPECT_EQ(Busca("AVION1")->tipo, 128u);
    EXPECT_EQ(Busca("AVION1")->visibleDeseado, 0);
    ASSERT_NE(Busca("TIMON1"), nullptr);
    EXPECT_EQ(Busca("TIMON1")->tipo, 129u);
    Bicho* comando = Busca("COMANDO");
    ASSERT_NE(comando, nullptr);
    EXPECT_EQ(comando->permisosConduccion, 0x80000009u);
    EXPECT_EQ(comando->bando, BANDO_ALIADO);
    EXPECT_NE(comando->cuadricula, nullptr);           // from the squad table
    EXPECT_EQ(comando->acciones.GetNumElementos(), 2); // logical and graphic footprints
    Bicho* camion = Busca("CAMION1");
    ASSERT_NE(camion, nullptr);
    ASSERT_NE(camion->habitaculo, nullptr);
    EXPECT_EQ(camion->habitaculo->numPlazas, 3u);
    EXPECT_EQ(camion->habitaculo->plazas[0].conductor, 1);
    EXPECT_EQ(camion->habitaculo->plazas[1].conductor, 0);
    // The lorry runs on its own behaviour, not the jeep's: a vehicle of the lorry kind, engine off.
    const auto* comporCamion = dynamic_cast<const ComporCamion*>(camion->GetComportamiento());
    ASSERT_NE(comporCamion, nullptr);
    EXPECT_EQ(dynamic_cast<const ComporWillis*>(comporCamion), nullptr);
    EXPECT_EQ(camion->tipo, TPB_VEHICULO);
    EXPECT_EQ(comporCamion->datos.GetTipo(), TV_CAMION);
    EXPECT_EQ(comporCamion->estados.GetEstado(), GestorEstadosVehiculo::ST_INACTIVO);
    // The boat: a vehicle whose rower's place drives.
    Bicho* bote = Busca("BOTE1");
    ASSERT_NE(bote, nullptr);
    EXPECT_EQ(bote->tipo, 23u);
    ASSERT_NE(bote->habitaculo, nullptr);
    EXPECT_EQ(bote->habitaculo->numPlazas, 2u);
    EXPECT_EQ(bote->habitaculo->plazas[0].conductor, 1);
    // The motor boat: its motor keeps it on the deep water it starts on.
    Bicho* lancha = Busca("LANCHA1");
    ASSERT_NE(lancha, nullptr);
    EXPECT_EQ(lancha->tipo, 23u);
    ASSERT_NE(lancha->motor, nullptr);
    EXPECT_EQ(lancha->motor->tipoMotor, 11);
    ASSERT_NE(lancha->habitaculo, nullptr);
    EXPECT_EQ(lancha->habitaculo->plazas[0].conductor, 1);
    Bicho* botiquin = Busca("BOTIQUIN1");
    ASSERT_NE(botiquin, nullptr);
    EXPECT_NE(botiquin->animador2d, nullptr);
    EXPECT_EQ(botiquin->colorFlashDefinido, 1);
    EXPECT_EQ(Busca("SOLDADO1")->bando, BANDO_ALEMAN);
    // The window exposes its passage record and will clone itself when activated.
    Bicho* ventana = Busca("VE_PUERTO_01");
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->tipo, 1u);
    auto* v = dynamic_cast<ComporVentana*>(ventana->GetComportamiento());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsClonar());
    EXPECT_NE(v->GetDatos().flags & DatosVentana::PASA, 0);
    // The window and the door in the quay's warehouse wall.
    Bicho* enFachada = Busca("VE_FACHADA_01");
    ASSERT_NE(enFachada, nullptr);
    EXPECT_EQ(enFachada->tipo, 1u);
    EXPECT_EQ(enFachada->escenario, 1);
    Bicho* puerta = Busca("PU_FACHADA_01");
    ASSERT_NE(puerta, nullptr);
    EXPECT_EQ(puerta->tipo, 2u);
    // The quay's door leads to its far-side point inside the store.
    Bicho* muelle = Busca("PU_MUELLE");
    ASSERT_NE(muelle, nullptr);
    EXPECT_EQ(muelle->tipo, 2u);
    EXPECT_EQ(muelle->escenario, 0);
    const auto* lado = dynamic_cast<const DatosPuerta*>(muelle->datosTipo);
    ASSERT_NE(lado, nullptr);
    EXPECT_EQ(lado->tienePos, 1);
    EXPECT_FLOAT_EQ(lado->pos[0], 75.0f);
    EXPECT_FLOAT_EQ(lado->pos[1], 25.0f);
    // The quay's ladder is a fixed one.
    Bicho* escala = Busca("ESCALA_MUELLE");
    ASSERT_NE(escala, nullptr);
    EXPECT_EQ(escala->tipo, uint32_t(TPB_ESCALA));
}

TEST_F(BichosDemo, PilasDeObjetosDeLasMacros) {
    struct Caso {
        const char* token;
        uint32_t tipo;
        int palabra;
        int32_t cuenta;
    } casos[] = {
        {"BOTIQUINES", TPB_BOTIQUIN, 0, 3},
        {"TABACO1", TPB_TABACO, 1, 3},
        {"GRANADAS", TPB_GRANADA, 0, 4},
        {"BOTES_HUMO", TPB_BOMBA_HUMO, 0, 2},
        {"MINAS", TPB_MINA, 2, 2},
        // A German pistol counts its bullets; the magazine beside it holds as many.
        {"PISTOLA_MUELLE", TPB_PISTOLA, 1, 8},
        {"CARGADOR_MUELLE", TPB_CARGADOR, 0, 8},
        // Dog food eaten in two bites; three sleeping pills.
        {"COMIDA_PERRO", TPB_COMIDA_PERRO, 0, 2},
        {"PASTILLAS", TPB_NARCOTICOS, 0, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.token);
        Bicho* b = Busca(c.token);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->tipo, c.tipo);
        ASSERT_NE(b->datosTipo, nullptr);
        EXPECT_EQ(b->datosTipo->palabras[c.palabra], c.cuenta);
        EXPECT_EQ(b->escenario, 0);
    }
    // The defaults the macro keeps: twenty cigarettes a packet.
    EXPECT_EQ(Busca("TABACO1")->datosTipo->palabras[0], 20);
}

TEST_F(BichosDemo, CadaUnoGrabaCargaYGrabaIgual) {
    Bicho* camion = Busca("CAMION1");
    Bicho* soldado = Busca("SOLDADO1");
    ASSERT_NE(camion->habitaculo->Entra(soldado, 0), nullptr);
    ASSERT_EQ(camion->habitaculo->GetNumOcupantes(), 1);
    for (auto& b : bichos) {
        SCOPED_TRACE(b->GetNombreToken());
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(b->Serializa(1, &w), 0);
        std::vector<uint8_t> a = BytesEscritos(w);
        // Two soldiers cannot hold one path-tool slot: the original lets go of his components
        // before his copy loads.
        if (auto* c = dynamic_cast<ComporAlemanScript*>(b->GetComportamiento())) c->LiberaComponentes();
        Bicho copia;
        auto r = Lector(a);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(r->GetRestante(), 0);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), a);
        copia.ReleaseSiCargado();
    }
}

// MUELLE's allied soldier loads armed with the pistol he carries; its harbour worker in the yard
// runs to a refuge of its own, and every place MUELLE's civilians escape to is a position of its
// bank.
TEST_F(BichosDemo, AliadoYRefugioDelPuente) {
    const std::string texto = TextoMisionPuenteDemo();
    NodoMsb* raiz = Nodo(texto.c_str());
    ASSERT_NE(raiz, nullptr);
    NodoMsb* mision = raiz->FindTag("MUNDO");
    ASSERT_NE(mision, nullptr);
    NodoMsb* descripciones = mision->FindTag("BICHOS");
    ASSERT_NE(descripciones, nullptr);
    for (const char* token : {"ALIADO1", "CIVIL2"})
        for (int32_t i = 0; i < descripciones->GetNumElementos(); i++) {
            char nombre[64] = {};
            descripciones->GetElemento(i)->GetCadenaTag("TOKEN", nombre, sizeof nombre, "");
            if (std::string(nombre) != token) continue;
            bichos.push_back(std::make_unique<Bicho>());
            ASSERT_EQ(bichos.back()->Load(descripciones->GetElemento(i)), 0) << token;
            mundo.AddBicho(bichos.back().get());
        }
    mundo.AplicaColas();

    Bicho* aliado = Busca("ALIADO1");
    ASSERT_NE(aliado, nullptr);
    auto* soldado = dynamic_cast<ComporAliadoScript*>(aliado->GetComportamiento());
    ASSERT_NE(soldado, nullptr);
    EXPECT_EQ(soldado->tipoPersona, 2);
    ASSERT_NE(soldado->disparador, nullptr);
    EXPECT_TRUE(soldado->estado & ComporAliadoScript::kArmado);
    EXPECT_NE(Busca("PISTOLA_ALIADO1"), nullptr);
    EXPECT_TRUE(soldado->disparador->TieneMunicion());
    EXPECT_NE(std::string(soldado->disparador->GetNombreArma()).find("PISTOLA"), std::string::npos)
        << soldado->disparador->GetNombreArma();

    Bicho* obrero = Busca("CIVIL2");
    ASSERT_NE(obrero, nullptr);
    auto* civil = dynamic_cast<ComporAliadoScript*>(obrero->GetComportamiento());
    ASSERT_NE(civil, nullptr);
    EXPECT_EQ(civil->tipoPersona, 7);
    EXPECT_EQ(civil->huidaLocal, 1);

    std::vector<std::string> posiciones;
    NodoMsb* banco = mision->FindTag("BANCOPOSICIONES");
    ASSERT_NE(banco, nullptr);
    for (int32_t i = 0; i < banco->GetNumElementos(); i++) {
        char nombre[64] = {};
        banco->GetElemento(i)->GetCadenaTag("NOMBRE", nombre, sizeof nombre, "");
        posiciones.push_back(nombre);
    }
    NodoMsb* huida = mision->FindTag("GESTOR_PUNTOS_HUIDA_DENTRO_DEL_MAPA");
    ASSERT_NE(huida, nullptr);
    NodoMsb* puntos = huida->FindTag("POSICIONES");
    ASSERT_NE(puntos, nullptr);
    std::vector<std::string> buscadas = {civil->posHuida};
    for (int32_t i = 0; i < puntos->GetNumElementos(); i++) {
        char nombre[64] = {};
        puntos->GetElemento(i)->CopyCadena(nombre, sizeof nombre);
        buscadas.push_back(nombre);
    }
    EXPECT_EQ(buscadas.size(), 3u);
    for (const std::string& b : buscadas)
        EXPECT_NE(std::find(posiciones.begin(), posiciones.end(), b), posiciones.end()) << b;
}

// A soldier whose description holds a key out of its range does not load: the soldier's line names
// the key and its value, the entity's line the soldier (and the mission's load fails with it).
TEST_F(BichosDemo, UnSoldadoConUnaClaveFueraDeRangoNoCarga) {
    struct Caso {
        const char* de;
        const char* a;
        const char* linea;
    };
    const Caso casos[] = {
        {".POSTURA_INICIAL NORMAL", ".POSTURA_INICIAL FLOTANDO",
         "kstv2: soldier: POSTURA_INICIAL \"FLOTANDO\" names no posture\n"},
        {".NUM_GRANADAS 0", ".NUM_GRANADAS -2", "kstv2: soldier: NUM_GRANADAS -2 is below 0\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.a);
        std::string texto = TextoSoldadoCuartelDemo("SOLDADO_MALO", 300, 300, 0, "");
        const size_t i = texto.find(c.de);
        ASSERT_NE(i, std::string::npos);
        texto.replace(i, std::strlen(c.de), c.a);
        NodoMsb* n = Nodo(texto.c_str());
        ASSERT_NE(n, nullptr);
        Bicho b;
        testing::internal::CaptureStderr();
        EXPECT_NE(b.Load(n), 0);
        const std::string salida = testing::internal::GetCapturedStderr();
        EXPECT_NE(salida.find(c.linea), std::string::npos) << salida;
        EXPECT_NE(salida.find("kstv2: entity \"SOLDADO_MALO\": bad value for key COMPORTAMIENTO\n"), std::string::npos)
            << salida;
        EXPECT_EQ(mundo.FindBicho("SOLDADO_MALO"), nullptr);
    }
}
