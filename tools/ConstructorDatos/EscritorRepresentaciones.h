// Representation files (DATA\ANIMS\*.ANI): structured text naming a model, its special nodes and
// aspects, and lists of animation definitions; with the demo's representations.
#pragma once

#include "ConstructorDatos/EscritorModelos.h"

#include <string>
#include <vector>

struct ListaSecuencias {
    // Empty: a plain "SECUENCIAS" list; else "SECUENCIAS_MACRO" shared under this name.
    std::string macro;
    // Each one "SEC" record's keys, as structured text (".SEC ANDAR .CICLICA 1").
    std::vector<std::string> secuencias;
};

struct DescripcionRepresentacion {
    std::string figraf;
    std::string filtro = "NINGUNO";
    bool bajoDetalle = false;
    std::string geometria;
    // Further keys of the graphic part, as structured text.
    std::string extraGrafico;
    std::vector<ListaSecuencias> listas;
    // Written when not negative.
    float factorCorpulencia = -1.0f;
    // Further keys of the file's root, as structured text.
    std::string extraRaiz;
};

std::string TextoRepresentacion(const DescripcionRepresentacion& d);

// Writes D as DIR/DATA/ANIMS/NAME.ANI and the model M as ABI/NAME.ABI beside it; true when both
// were written.
bool EscribeRepresentacionYModelo(const std::string& dir, const std::string& nombre, const DescripcionRepresentacion& d,
                                  const ModeloEscrito& m);

// The demo's human model; HUMANO.ABI adds the soldier's states.
DescripcionFigura FiguraHumanoDemo();

// The demo's human representation, the squad's figures' own; HUMANO.ANI adds the soldier's states.
DescripcionRepresentacion RepresentacionHumanoDemo();

// The demo's representations below DIR/DATA/ANIMS; 0 on success.
int EscribeRepresentacionesDemo(const std::string& dir);
