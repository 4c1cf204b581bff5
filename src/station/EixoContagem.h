#pragma once

class QValueAxis;

// A count axis of the shift panel's charts: from 0 to at least the largest count, ticks on
// whole numbers only (a small count would otherwise show the same label twice).
void ajustarEixoContagem(QValueAxis *eixo, int maior);
