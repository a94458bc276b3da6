// The running XOR checksum of a block of bytes that networked players compare their data with.
#pragma once

#include <cstdint>

// Folds a block into words A and B: each whole group of eight bytes XORs its first four bytes
// (little-endian) into A and the next four into B; each tail byte XORs into the low byte of A.
// With "continua" the words keep their values, else they start from 0.
void XorBloque(const void* bloque, int32_t longitud, int32_t* a, int32_t* b, bool continua);
