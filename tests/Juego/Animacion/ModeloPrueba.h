// Test model data, controller and model source, and a fixture with a representation manager over
// a temporary install folder.
#pragma once

#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"

#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

// A controller that keeps what it was given.
class ControladorPrueba : public ControladorModelo {
public:
    // -1 is no valid index, so a test can tell a geometry or animation that was never set from
    // entry 0.
    int32_t geometria = -1, geometriaSombra = -1, alias = 0, animacion = -1;
    float factor = 1.0f, tiempo = 0.0f;
    bool ciclica = false, caja = false;
    uint32_t mascara[2] = {0, 0};
    std::vector<int32_t> remap;
    // A binary angle, where 2^32 is a full turn. It stays 0 until a direction is given, which lets
    // a test see that a colour call left it alone.
    uint32_t anguloSombra = 0;
    float elongacionSombra = 0.0f;
    uint8_t colorSombra[3] = {};

    void SetGeometria(int32_t g) override { geometria = g; }
    void SetGeometriaSombra(int32_t g) override { geometriaSombra = g; }
    void SetAlias(int32_t a) override { alias = a; }
    void SetFactorCorpulencia(float f) override { factor = f; }
    void SetMascaraVisible(uint32_t w0, uint32_t w1) override {
        mascara[0] = w0;
        mascara[1] = w1;
    }
    void SetDireccionSombra(uint32_t a, float e) override {
        anguloSombra = a;
        elongacionSombra = e;
    }
    void SetColorSombra(uint8_t r, uint8_t g, uint8_t b) override {
        colorSombra[0] = r;
        colorSombra[1] = g;
        colorSombra[2] = b;
    }
    // The values are dropped, so a test cannot check them through this controller.
    void SetParFloat(float, float) override {}
    // Only the flag is kept; the corners are never read.
    void SetCaja(bool activa, const float*) override { caja = activa; }
    void SetResalte(bool, int32_t, int32_t, int32_t, int32_t) override {}
    // Copies the table, so the caller's array need not outlive the call. A null table counts as
    // length 0 whatever n says, and leaves remap empty.
    void SetRemapMateriales(const int32_t* t, int32_t n) override { remap.assign(t, t + (t ? n : 0)); }
    int32_t GetAnimacion() const override { return animacion; }
    float GetTiempo() const override { return tiempo; }
    bool IsCiclica() const override { return ciclica; }
    // The time stands still between calls, so the getters return exactly what was set here.
    void SetAnimacion(int32_t a, float t, bool c) override {
        animacion = a;
        tiempo = t;
        ciclica = c;
    }
};

// A model with a few bones, geometries, materials and animations; looping and chaining recorded.
class ModeloPrueba : public ModeloAnimacion {
public:
    // The position in each of these lists is the index that the Find methods return, so reordering
    // breaks tests that expect numbers, such as 1 for "SOMBRA".
    std::vector<std::string> huesos{"Bip01", "Bip01 Pelvis", "bip01 head", "Bip01 Spine1", "Soplete"};
    std::vector<std::string> geometrias{"Cuerpo", "SOMBRA", "Quemado", "OFICINISTA"};
    std::vector<std::string> materiales{"Piel", "Ropa", "Tizne"};
    // Name and number of frames.
    std::vector<std::pair<std::string, int32_t>> animaciones{
        {"QUIETO_DE_PIE", 10}, {"ANDAR", 16}, {"CORRER", 3}, {"GIRO", 12}};
    // Keyed by animation index; an animation that was never set has no entry, which differs from
    // one set to false.
    std::map<int32_t, bool> ciclicas;
    std::map<int32_t, int32_t> siguientes;

    // Ignores case and returns the first match, or -1 if there is none: "sombra" in geometrias
    // gives 1.
    static int32_t Busca(const std::vector<std::string>& v, const char* n) {
        for (size_t i = 0; i < v.size(); i++)
            if (IgualTextoSinCaso(v[i].c_str(), n)) return int32_t(i);
        return -1;
    }
    int32_t FindHueso(const char* n) const override { return Busca(huesos, n); }
    // Searches the geometries and not the bones, despite the name.
    int32_t FindHuesoNombre(const char* n) const override { return Busca(geometrias, n); }
    int32_t FindMaterial(const char* n) const override { return Busca(materiales, n); }
    int32_t GetNumMateriales() const override { return int32_t(materiales.size()); }
    int32_t FindAnimacion(const char* n) const override {
        for (size_t i = 0; i < animaciones.size(); i++)
            if (IgualTextoSinCaso(animaciones[i].first.c_str(), n)) return int32_t(i);
        return -1;
    }
    int32_t GetNumAnimaciones() const override { return int32_t(animaciones.size()); }
    // There is no range check: a has to be a valid index, so a -1 from FindAnimacion must be
    // caught before this call.
    int32_t GetNumFrames(int32_t a) const override { return animaciones[size_t(a)].second; }
    void SetCiclica(int32_t a, bool c) override { ciclicas[a] = c; }
    void SetSiguiente(int32_t a, int32_t s) override { siguientes[a] = s; }
};

// Hands out controllers and model data for the files listed in modelos and null for others.
// Controllers are new on each call, while the data is shared.
class FuentePrueba : public FuenteModelos {
public:
    std::map<std::string, ModeloPrueba> modelos;
    // The last controller made, still owned by its instance.
    ControladorPrueba* ultimo = nullptr;
    // The caller takes ownership. An unknown file leaves ultimo on the previous controller, so
    // check the instance before using it.
    ControladorModelo* CreaControlador(const char* f) override {
        if (!modelos.count(NombreArchivo(f))) return nullptr;
        return ultimo = new ControladorPrueba;
    }
    // The map keeps ownership, and its elements do not move when others are added. Each call for a
    // file gives the same model, so recorded loops and chains add up within a test.
    ModeloAnimacion* GetDatos(const char* f, bool) override {
        auto it = modelos.find(NombreArchivo(f));
        return it == modelos.end() ? nullptr : &it->second;
    }
};

// Sets up the parser, model source, definition cache and manager in that order, for tests that
// write .ANI files and read them back through gestor.
class Representaciones : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        g_ParserMsb = &parser;
        // Naming the key is enough to create a model with the default lists.
        fuente.modelos["HUMANO.ABI"];
        fuente.modelos["OTRO.ABI"].animaciones = {{"ANDAR", 5}};
        SetFuenteModelos(&fuente);
        ASSERT_EQ(InitCacheDefinicionesAnimacion(), 0);
        ASSERT_EQ(gestor.Init(), 0);
    }
    // Undoes SetUp from the last step back, so the manager goes while the source, cache and parser
    // still stand. Documents a test put in documentos are freed before the parser that frees them.
    void TearDown() override {
        gestor.Libera();
        LiberaCacheDefinicionesAnimacion();
        SetFuenteModelos(nullptr);
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        g_ParserMsb = nullptr;
        parser.Free();
    }
    void Escribe(const std::string& fichero, const std::string& texto) {
        ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/ANIMS/" + fichero, texto));
    }
    // A representation over HUMANO.ABI with one plain list of these records.
    void EscribeSecs(const std::string& fichero, const std::vector<std::string>& secs, const std::string& extra = "",
                     const std::string& modelo = "HUMANO.ABI") {
        DescripcionRepresentacion d;
        d.figraf = modelo;
        d.extraGrafico = extra;
        d.listas.push_back({"", secs});
        Escribe(fichero, TextoRepresentacion(d));
    }
    // Gives the definition read from a single record, or null if the representation does not load.
    const DefinicionAnimacion* Def(const std::string& sec) {
        EscribeSecs("D.ANI", {sec});
        // Drops what the manager holds, so that a second call reads the D.ANI just written.
        gestor.Libera();
        Representacion* r = gestor.GetRepresentacion("D.ANI");
        if (!r) return nullptr;
        char nombre[32] = {};
        // Takes the word after .SEC as the name: ".SEC ANDAR .CICLICA 1" gives ANDAR. The limit of
        // 31 leaves room for the terminator.
        std::sscanf(sec.c_str(), ".SEC %31s", nombre);
        return r->GetDefinicion(FindIdAnimacion(nombre));
    }

    // Declared first and so destroyed last, after the members that work on its files.
    FicherosTemporales ficheros;
    ParserMsb parser;
    FuentePrueba fuente;
    GestorRepresentaciones gestor;
    std::vector<DocumentoMsb*> documentos;
};
