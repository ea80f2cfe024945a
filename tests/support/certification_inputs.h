#ifndef QUICKSORT_TESTS_CERTIFICATION_INPUTS_H
#define QUICKSORT_TESTS_CERTIFICATION_INPUTS_H

// The inputs with which Bentley and McIlroy certify a sort ("Engineering a
// Sort Function", 1993): for each modulus m from 1 up to 2n by doubling, five
// distributions of n values, each as it is, reversed, with its front half or
// its back half reversed, sorted, and dithered.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

struct CertificationInput {
    std::string name;  // the distribution, the modulus and the variant
    std::vector<int> values;
};

// The distribution kind of n values with modulus m, its random choices from
// random.
inline std::vector<int> certificationDistribution(int kind, int n, int m, std::mt19937& random) {
    std::vector<int> values(static_cast<std::size_t>(n));
    int j = 0;
    int k = 1;
    for (int i = 0; i < n; ++i) {
        int& value = values[static_cast<std::size_t>(i)];
        switch (kind) {
            case 0:  // sawtooth
                value = i % m;
                break;
            case 1:  // rand
                value = static_cast<int>(random() % static_cast<unsigned>(m));
                break;
            case 2:  // stagger
                value = static_cast<int>((static_cast<long long>(i) * m + i) % n);
                break;
            case 3:  // plateau
                value = std::min(i, m);
                break;
            default:  // shuffle
                value = random() % static_cast<unsigned>(m) != 0 ? (j += 2) : (k += 2);
                break;
        }
    }
    return values;
}

// Every certification input of n values.
inline std::vector<CertificationInput> certificationInputs(int n) {
    static const char* const kinds[] = {"sawtooth", "rand", "stagger", "plateau", "shuffle"};
    std::mt19937 random(static_cast<unsigned>(n));
    std::vector<CertificationInput> inputs;
    for (int m = 1; m < 2 * n; m *= 2) {
        for (int kind = 0; kind < 5; ++kind) {
            const std::vector<int> base = certificationDistribution(kind, n, m, random);
            const std::string name =
                std::string(kinds[kind]) + " n=" + std::to_string(n) + " m=" + std::to_string(m);
            std::vector<int> variant = base;
            inputs.push_back({name + " copy", variant});
            std::reverse(variant.begin(), variant.end());
            inputs.push_back({name + " reversed", variant});
            variant = base;
            std::reverse(variant.begin(), variant.begin() + n / 2);
            inputs.push_back({name + " front half reversed", variant});
            variant = base;
            std::reverse(variant.begin() + n / 2, variant.end());
            inputs.push_back({name + " back half reversed", variant});
            variant = base;
            std::sort(variant.begin(), variant.end());
            inputs.push_back({name + " sorted", variant});
            variant = base;
            for (int i = 0; i < n; ++i) {
                variant[static_cast<std::size_t>(i)] += i % 5;
            }
            inputs.push_back({name + " dithered", variant});
        }
    }
    return inputs;
}

#endif
